// Builds a ".pak" from loose files in the working directory, or lists a pack's members and sizes.
#include <cstdio>
#include <cstring>

#include "frame/PackManager.h"

// Checks the named files and hands them to the shared PackManager to be packed, or opens a pack
// and prints its members. Creating keeps a fixed order: CheckMember passes for every name, then
// CreateNewPackFile, AddFile for each name, and ProcessPackFile with the output path. A bad name
// or an unreadable file therefore ends the run before a pack is begun.
static const size_t kMaxName = 31;
static const int kMaxMembers = 64;
static const char* const kQuiet = "--quiet";

static int Usage(const char* program)
{
    std::fprintf(stderr,
                 "usage: %s create [--quiet] OUTPUT.pak NAME...\n"
                 "       %s list PACK.pak\n"
                 "create is run in the directory that holds the NAMEs: bare file names of at most %zu\n"
                 "characters, which become the member names; at most %d members. --quiet leaves out the\n"
                 "report of each member on standard output.\n",
                 program, program, kMaxName, kMaxMembers);
    return 2;
}

// The pack reader would find a cut name no more, and AddFile only measures, so check each file in full.
static bool CheckMember(char** names, int index)
{
    const char* name = names[index];
    if (std::strlen(name) > kMaxName) {
        std::fprintf(stderr, "pelmo_pack: member name \"%s\" is longer than %zu characters\n", name,
                     kMaxName);
        return false;
    }
    // Comparing with the earlier names only is enough, because Create calls this for each index in
    // rising order, so the second of two equal names is the one reported.
    for (int i = 0; i < index; ++i)
        if (std::strcmp(names[i], name) == 0) {
            std::fprintf(stderr, "pelmo_pack: \"%s\" is named twice\n", name);
            return false;
        }
    FILE* fp = std::fopen(name, "rb");
    bool readable = fp != nullptr;
    if (fp) {
        char buffer[4096];
        // A short read means either end of file or an error, and ferror tells them apart. A file
        // of exactly 4096 bytes takes a second read that returns 0; an empty file counts as
        // readable.
        while (std::fread(buffer, 1, sizeof(buffer), fp) == sizeof(buffer)) {
        }
        readable = !std::ferror(fp);
        std::fclose(fp);
    }
    if (!readable)
        std::fprintf(stderr, "pelmo_pack: cannot read \"%s\"\n", name);
    return readable;
}

static int Create(const char* output, int count, char** names)
{
    // The count is tested first, so too many names are refused before any file is opened.
    if (count > kMaxMembers) {
        std::fprintf(stderr, "pelmo_pack: %d members given, a pack holds at most %d\n", count, kMaxMembers);
        return 1;
    }
    for (int i = 0; i < count; ++i)
        if (!CheckMember(names, i))
            return 1;
    PackManager* pack = PackManager::Instance();
    pack->CreateNewPackFile();
    for (int i = 0; i < count; ++i)
        if (!pack->AddFile(names[i])) {
            std::fprintf(stderr, "pelmo_pack: cannot add \"%s\"\n", names[i]);
            return 1;
        }
    if (!pack->ProcessPackFile(output)) {
        std::fprintf(stderr, "pelmo_pack: cannot write \"%s\" (output or a member failed)\n", output);
        return 1;
    }
    return 0;
}

static int List(const char* path)
{
    PackManager* pack = PackManager::Instance();
    if (!pack->OpenPackFile(path)) {
        std::fprintf(stderr, "pelmo_pack: cannot open \"%s\" as a pack\n", path);
        return 1;
    }
    int result = 0;
    for (int i = 0; i < pack->GetFileAmount(); ++i) {
        const int size = pack->GetSizeByIndex(i);
        // A negative size marks this member as cut short. The listing still goes on to the rest,
        // but the exit status becomes 1.
        if (size < 0) {
            std::printf("%.32s\tcut short\n", pack->GetNameByIndex(i));
            result = 1;
        } else {
            std::printf("%.32s\t%d\n", pack->GetNameByIndex(i), size);
        }
    }
    pack->ClosePackFile();
    return result;
}

int main(int argc, char** argv)
{
    // This is worked out before the command is known. For "list --quiet" output becomes 3, which
    // argc does not exceed, so the word is still taken as the pack's path.
    const bool quiet = argc >= 3 && std::strcmp(argv[2], kQuiet) == 0;
    const int output = quiet ? 3 : 2;
    if (argc > output && std::strcmp(argv[1], "create") == 0) {
        // The report is the pack writer's own, on standard output; errors go to standard error and stay.
        if (quiet && !std::freopen("/dev/null", "w", stdout)) {
            std::fprintf(stderr, "pelmo_pack: cannot silence standard output\n");
            return 1;
        }
        // For "create --quiet a.pak x y" argc is 6 and output is 3, which leaves 6 - 3 - 1 = 2
        // names starting at argv[4].
        return Create(argv[output], argc - output - 1, argv + output + 1);
    }
    if (argc == 3 && std::strcmp(argv[1], "list") == 0)
        return List(argv[2]);
    return Usage(argv[0]);
}
