// The reads that fill a dialog's list from the current phonebook, made as
// one: while the object lives they see one state of the phonebook, and the
// store takes its files in large blocks instead of locking the pair and
// looking for other programs' changes at each record (BeginPhoneBookRead).
// Other programs' changes wait until it goes. Where the bracket cannot be
// had (the lock not got in time, or an operation of the phonebook already
// running) each read takes the lock itself, and a read that fails is left
// out as ever.
#pragma once

#include "phonebook/store.h"

class PhoneBookReads {
  public:
    explicit PhoneBookReads(PhoneBookHandle* book)
        : book_(book != nullptr && BeginPhoneBookRead(book) ? book : nullptr) {}
    ~PhoneBookReads() {
        if (book_ != nullptr) {
            EndPhoneBookRead(book_);
        }
    }
    PhoneBookReads(const PhoneBookReads&) = delete;
    PhoneBookReads& operator=(const PhoneBookReads&) = delete;

  private:
    PhoneBookHandle* book_;
};
