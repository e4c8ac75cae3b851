// What an open phonebook handle is doing: its states and the only moves
// between them. The state is that of the handle's outermost operation
// (pair_access.h): the operations inside it join it as it is, and only one
// of a change that fails after it wrote moves it on. A handle is Idle
// exactly while no operation runs on it (Depth 0), and a free or newly
// opened one is Idle.
//
//   state            the pair's lock  writes go          moves to
//   Idle             none             nowhere            Reading, ChangeOpen, WritingStraight
//   Reading          shared           nowhere (a fault)  Idle
//   ChangeOpen       exclusive        into the change    Spoiled; Idle, made whole or dropped
//   Spoiled          exclusive        into the change    Idle, dropped
//   WritingStraight  exclusive        into the files     Idle
//
// Reading is one read, or the reads of a bracket that BeginPhoneBookRead
// opened. ChangeOpen and Spoiled, and only they, hold a change
// (PhoneBookHandle::Change, pair_change.h): its writes kept in memory,
// over the files as they were; only a change that was never spoiled is
// made whole. WritingStraight is a change with the journal off, only for
// measuring what the journal costs (SetPhoneBookJournal): its writes reach
// the files at once and nothing of them can be taken back.
#pragma once

#include "phonebook/store.h"

enum class HandleState : WORD {
    Idle = 0,
    Reading,
    ChangeOpen,
    Spoiled,
    WritingStraight,
};

// Idle -> Reading, ChangeOpen or WritingStraight: the outermost operation
// began, under its lock (for ChangeOpen, its change opened).
void StartReading(PhoneBookHandle* book);
void StartChange(PhoneBookHandle* book);
void StartWritingStraight(PhoneBookHandle* book);
// ChangeOpen -> Spoiled: an operation of the change failed after it wrote,
// so the change must not be made whole. A spoiled change stays spoiled.
void SpoilState(PhoneBookHandle* book);
// -> Idle: the outermost operation ended.
void EndState(PhoneBookHandle* book);

// ChangeOpen or Spoiled: the handle holds a change.
bool HoldsChange(const PhoneBookHandle* book);
// ChangeOpen, Spoiled or WritingStraight: a change is in progress, and an
// operation that writes may join it.
bool IsChanging(const PhoneBookHandle* book);
