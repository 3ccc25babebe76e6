// Kind ids stored in Actor::iType; the player keeps 0.
#pragma once

enum ActorKind {
    KIND_PLAYER = 0,
    KIND_PARROT = 19,
    KIND_BLOB = 20,
    KIND_BLOB_DUMB = 21,
    KIND_BLOB_2 = 22,
    KIND_BILL = 23,
    KIND_SHEPPY = 24,
    KIND_FIGARO = 25,
    KIND_COCOA = 26,
    KIND_SPIKEY = 27,
    KIND_COIN_1 = 51,
    KIND_COIN_2 = 52,
    KIND_COIN_3 = 53,
    KIND_COIN_4 = 54,
    KIND_EXIT_SIGN = 55,
    KIND_CHECKPOINT_SIGN = 56,
};
