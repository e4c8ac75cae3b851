// The states of a phonebook handle (see handle_state.h).
#include "phonebook/handle_state.h"

void StartReading(PhoneBookHandle* book) {
    book->State = HandleState::Reading;
}

void StartChange(PhoneBookHandle* book) {
    book->State = HandleState::ChangeOpen;
}

void StartWritingStraight(PhoneBookHandle* book) {
    book->State = HandleState::WritingStraight;
}

void SpoilState(PhoneBookHandle* book) {
    book->State = HandleState::Spoiled;
}

void EndState(PhoneBookHandle* book) {
    book->State = HandleState::Idle;
}

bool HoldsChange(const PhoneBookHandle* book) {
    return book->State == HandleState::ChangeOpen || book->State == HandleState::Spoiled;
}

bool IsChanging(const PhoneBookHandle* book) {
    return HoldsChange(book) || book->State == HandleState::WritingStraight;
}
