// Membership links on both sides: adding, removing, listing, growth of a
// record past its blocks, and deletion leaving no link behind.
#include "phonebook_fixture.h"
#include "platform/faults.h"

namespace {

using Ids = std::vector<WORD>;

class LinksTest : public PhoneBookTest {
  protected:
    void SetUp() override { book = Create(); }

    Ids AddPersons(int count) {
        Ids ids;
        for (int i = 0; i < count; ++i) {
            ids.push_back(AddPerson(book, ("P" + std::to_string(i)).c_str()));
        }
        return ids;
    }
    RecordHeader HeaderAt(DWORD offset) {
        RecordHeader header;
        std::memcpy(&header, DataBytes().data() + offset, sizeof header);
        return header;
    }
    // The data offset the index gives the ID (searched in both sections).
    DWORD IndexOffsetOf(WORD id) {
        const std::string index = IndexBytes();
        for (std::size_t at = 8; at + 6 <= index.size(); at += 6) {
            IndexEntry entry;
            std::memcpy(&entry, index.data() + at, sizeof entry);
            if (entry.Id == id) {
                return entry.DataOffset;
            }
        }
        return 0;
    }
    WORD SlotOf(DWORD recordOffset, WORD kind, int slot) {
        WORD id;
        std::memcpy(&id, DataBytes().data() + LinkBlockOffset(recordOffset, kind, 0) + 2 * slot,
                    sizeof id);
        return id;
    }

    PhoneBookHandle* book = nullptr;
};

TEST_F(LinksTest, AddingLinksBothSidesInSlotOrder) {
    const Ids p = AddPersons(9);
    const WORD g = AddGroup(book, "G");
    EXPECT_EQ(AddGroupMembers(book, g, 3, Ids{p[4], p[6], p[8]}.data()), 3);
    const DWORD group = IndexOffsetOf(g);
    EXPECT_EQ(HeaderAt(group).LinkCount, 3);
    EXPECT_EQ(SlotOf(group, RecordKindGroup, 0), p[4]);
    EXPECT_EQ(SlotOf(group, RecordKindGroup, 1), p[6]);
    EXPECT_EQ(SlotOf(group, RecordKindGroup, 2), p[8]);
    EXPECT_EQ(SlotOf(group, RecordKindGroup, 3), 0xFFFF);
    for (WORD person : {p[4], p[6], p[8]}) {
        const DWORD at = IndexOffsetOf(person);
        EXPECT_EQ(HeaderAt(at).LinkCount, 1);
        EXPECT_EQ(SlotOf(at, RecordKindPerson, 0), g);
    }
}

TEST_F(LinksTest, AnAddListMeetingAMemberLinksNothing) {
    const Ids p = AddPersons(3);
    const WORD g = AddGroup(book, "G");
    ASSERT_EQ(AddGroupMembers(book, g, 1, &p[1]), 1);
    const std::string before = DataBytes();
    EXPECT_EQ(AddGroupMembers(book, g, 2, Ids{p[0], p[1]}.data()), 0);
    EXPECT_EQ(AddGroupMembers(book, g, 2, Ids{p[2], p[2]}.data()), 0) << "listed twice";
    EXPECT_EQ(DataBytes(), before);
}

TEST_F(LinksTest, IdsNamingNoPersonArePassedOver) {
    const Ids p = AddPersons(2);
    const WORD g = AddGroup(book, "G");
    const WORD other = AddGroup(book, "Other");
    EXPECT_EQ(AddGroupMembers(book, g, 4, Ids{other, 999, p[0], p[1]}.data()), 2);
    EXPECT_EQ(Members(book, g), (Ids{p[0], p[1]}));
    EXPECT_EQ(Members(book, other), Ids{});
}

TEST_F(LinksTest, TheSixtyFifthMemberMovesTheGroupToTheEnd) {
    const Ids p = AddPersons(65);
    const WORD first = AddGroup(book, "First");
    const WORD g = AddGroup(book, "G");
    ASSERT_EQ(AddGroupMembers(book, g, 64, p.data()), 64);
    const DWORD oldPlace = IndexOffsetOf(g);
    const std::size_t endBefore = DataBytes().size();
    ASSERT_EQ(AddGroupMembers(book, g, 1, &p[64]), 1);

    const DWORD newPlace = IndexOffsetOf(g);
    EXPECT_EQ(newPlace, endBefore);
    EXPECT_EQ(DataBytes().size(), endBefore + 8 + 42 + 2 * 128);
    const RecordHeader old = HeaderAt(oldPlace);
    EXPECT_EQ(old.Id, 0xFFFE);
    EXPECT_EQ(old.BlockCount, 1);
    EXPECT_EQ(old.LinkCount, 64);
    const RecordHeader moved = HeaderAt(newPlace);
    EXPECT_EQ(moved.Id, g);
    EXPECT_EQ(moved.BlockCount, 2);
    EXPECT_EQ(moved.LinkCount, 65);
    EXPECT_EQ(SlotOf(newPlace, RecordKindGroup, 64), p[64]) << "slot 0 of block 2";
    EXPECT_EQ(Members(book, g), p);
    EXPECT_EQ(GroupOrdinals(book), (Ids{first, g})) << "the ordinal stays";
    book = Reopen(book);
    EXPECT_EQ(Members(book, g), p);
}

TEST_F(LinksTest, APersonInSixtyFourGroupsGrowsForTheSixtyFifth) {
    const WORD person = AddPerson(book, "Busy");
    Ids groups;
    for (int i = 0; i < 65; ++i) {
        groups.push_back(AddGroup(book, ("G" + std::to_string(i)).c_str()));
        ASSERT_EQ(AddGroupMembers(book, groups.back(), 1, &person), 1);
    }
    const DWORD place = IndexOffsetOf(person);
    EXPECT_EQ(HeaderAt(place).LinkCount, 65);
    EXPECT_EQ(HeaderAt(place).BlockCount, 2);
    EXPECT_EQ(SlotOf(place, RecordKindPerson, 64), groups[64]);
    EXPECT_EQ(GroupsOf(book, person), groups);
}

TEST_F(LinksTest, AnAddRefusedAfterItsOwnerGrewLeavesTheGrownCopy) {
    const Ids p = AddPersons(65);
    const WORD g = AddGroup(book, "G");
    ASSERT_EQ(AddGroupMembers(book, g, 64, p.data()), 64);
    const DWORD oldPlace = IndexOffsetOf(g);
    // p[0] is a member already: nothing is linked, but the growth for 66
    // links stays done.
    EXPECT_EQ(AddGroupMembers(book, g, 2, Ids{p[64], p[0]}.data()), 0);
    const DWORD newPlace = IndexOffsetOf(g);
    EXPECT_NE(newPlace, oldPlace);
    EXPECT_EQ(HeaderAt(oldPlace).Id, 0xFFFE);
    EXPECT_EQ(HeaderAt(newPlace).BlockCount, 2);
    EXPECT_EQ(HeaderAt(newPlace).LinkCount, 64);
    EXPECT_EQ(Members(book, g), Ids(p.begin(), p.begin() + 64));
}

TEST_F(LinksTest, DeletingAGrownRecordCountsAllItsBlocks) {
    const Ids p = AddPersons(65);
    const WORD g = AddGroup(book, "G");
    ASSERT_EQ(AddGroupMembers(book, g, 65, p.data()), 65);
    const DWORD place = IndexOffsetOf(g);
    ASSERT_EQ(HeaderAt(place).BlockCount, 2);
    DataFileHeader before;
    std::memcpy(&before, DataBytes().data(), sizeof before);
    ASSERT_EQ(DeleteGroup(book, g), 0);
    DataFileHeader after;
    std::memcpy(&after, DataBytes().data(), sizeof after);
    EXPECT_EQ(after.DeletedBytes, before.DeletedBytes + 42 + 2 * 128);
    const RecordHeader deleted = HeaderAt(place);
    EXPECT_EQ(deleted.Id, 0xFFFF);
    EXPECT_EQ(deleted.LinkCount, 0);
    EXPECT_EQ(deleted.BlockCount, 2);
}

TEST_F(LinksTest, SixtyFourAtOnceToAGroupOfSixtyFourGivesThreeBlocks) {
    const Ids p = AddPersons(128);
    const WORD g = AddGroup(book, "G");
    ASSERT_EQ(AddGroupMembers(book, g, 64, p.data()), 64);
    ASSERT_EQ(AddGroupMembers(book, g, 64, p.data() + 64), 64);
    EXPECT_EQ(HeaderAt(IndexOffsetOf(g)).BlockCount, 3);
    EXPECT_EQ(Members(book, g), p);
}

TEST_F(LinksTest, AGrowthThatFailsKeepsTheRecordAndItsLinks) {
    const Ids p = AddPersons(65);
    const WORD g = AddGroup(book, "G");
    ASSERT_EQ(AddGroupMembers(book, g, 64, p.data()), 64);
    const std::string before = DataBytes();
    platform::faults::failNextWrites(1);
    EXPECT_EQ(AddGroupMembers(book, g, 1, &p[64]), 0);
    EXPECT_EQ(DataBytes(), before);
    EXPECT_EQ(Members(book, g), Ids(p.begin(), p.begin() + 64));
    EXPECT_EQ(GroupsOf(book, p[64]), Ids{});
    EXPECT_EQ(AddGroupMembers(book, g, 1, &p[64]), 1) << "and it grows the next time";
    EXPECT_EQ(Members(book, g), p);
}

TEST_F(LinksTest, RemovingAllOrListedMembers) {
    const Ids p = AddPersons(6);
    const WORD g = AddGroup(book, "G");
    ASSERT_EQ(AddGroupMembers(book, g, 5, p.data()), 5);
    EXPECT_EQ(RemoveGroupMembers(book, g, 1, &p[5]), 0) << "not a member";
    EXPECT_EQ(RemoveGroupMembers(book, g, AllLinks, nullptr), 5);
    EXPECT_EQ(HeaderAt(IndexOffsetOf(g)).LinkCount, 0);
    for (WORD person : p) {
        EXPECT_EQ(GroupsOf(book, person), Ids{}) << person;
    }
}

TEST_F(LinksTest, ANewLinkFillsTheFirstEmptySlot) {
    const Ids p = AddPersons(4);
    const WORD g = AddGroup(book, "G");
    ASSERT_EQ(AddGroupMembers(book, g, 3, p.data()), 3);
    ASSERT_EQ(RemoveGroupMembers(book, g, 1, &p[1]), 1);
    ASSERT_EQ(AddGroupMembers(book, g, 1, &p[3]), 1);
    EXPECT_EQ(SlotOf(IndexOffsetOf(g), RecordKindGroup, 1), p[3]);
    EXPECT_EQ(Members(book, g), (Ids{p[0], p[3], p[2]}));
}

TEST_F(LinksTest, ListingWithSkipAndMaximum) {
    const Ids p = AddPersons(5);
    const WORD g = AddGroup(book, "G");
    ASSERT_EQ(AddGroupMembers(book, g, 5, p.data()), 5);
    EXPECT_EQ(ListGroupMembers(book, g, 0, 0x4000, nullptr), 5);
    Ids buffer(0x4000, 0);
    EXPECT_EQ(ListGroupMembers(book, g, 2, 0x4000, buffer.data()), 3);
    EXPECT_EQ(Ids(buffer.begin(), buffer.begin() + 3), (Ids{p[2], p[3], p[4]}));
    Ids two(2, 0);
    EXPECT_EQ(ListGroupMembers(book, g, 0, 2, two.data()), 5);
    EXPECT_EQ(two, (Ids{p[0], p[1]}));
    EXPECT_EQ(ListGroupMembers(book, 999, 0, 2, two.data()), 0);
    // Only the slots that hold an ID are skipped: slot 1 is empty now, so
    // skipping two passes over p[0] and p[2].
    ASSERT_EQ(RemoveGroupMembers(book, g, 1, &p[1]), 1);
    EXPECT_EQ(ListGroupMembers(book, g, 1, 0x4000, buffer.data()), 3);
    EXPECT_EQ(Ids(buffer.begin(), buffer.begin() + 3), (Ids{p[2], p[3], p[4]}));
    EXPECT_EQ(ListGroupMembers(book, g, 2, 0x4000, buffer.data()), 2);
    EXPECT_EQ(Ids(buffer.begin(), buffer.begin() + 2), (Ids{p[3], p[4]}));
}

TEST_F(LinksTest, DeletingARecordLeavesNoLinkOnEitherSide) {
    const Ids p = AddPersons(3);
    const WORD a = AddGroup(book, "A");
    const WORD b = AddGroup(book, "B");
    ASSERT_EQ(AddGroupMembers(book, a, 3, p.data()), 3);
    ASSERT_EQ(AddGroupMembers(book, b, 2, p.data()), 2);

    ASSERT_EQ(DeletePerson(book, p[0]), 0);
    EXPECT_EQ(Members(book, a), (Ids{p[1], p[2]}));
    EXPECT_EQ(Members(book, b), (Ids{p[1]}));
    EXPECT_EQ(SlotOf(IndexOffsetOf(a), RecordKindGroup, 0), 0xFFFF);
    EXPECT_EQ(SlotOf(IndexOffsetOf(b), RecordKindGroup, 0), 0xFFFF);

    ASSERT_EQ(DeleteGroup(book, a), 0);
    EXPECT_EQ(GroupsOf(book, p[1]), (Ids{b}));
    EXPECT_EQ(GroupsOf(book, p[2]), Ids{});
}

} // namespace
