// The bindery: membership in a group, scans with wildcards that go on from
// the last ID, IDs by name, and IDs in NetWare byte order.
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "network_fixture.h"
#include "nwshell/network.h"
#include "nwshell/shell.h"

namespace {

class BinderyTest : public NetworkTest {
  protected:
    // Every name a scan finds, from the start until it fails.
    static std::vector<std::string> scan(WORD type, const char* pattern) {
        std::vector<std::string> names;
        DWORD last = NW_SCAN_START;
        NwBinderyObject found;
        BYTE result = 0;
        while ((result = NwShellScanObject(last, type, pattern, &found)) == NW_SUCCESS) {
            names.push_back(found.objectName);
            EXPECT_EQ(found.objectId, objectId(found.objectType, found.objectName));
            last = found.objectId;
        }
        EXPECT_EQ(result, NW_NO_SUCH_OBJECT);
        return names;
    }
};

TEST_F(BinderyTest, GroupMembership) {
    struct Case {
        WORD objectType;
        const char* group;
        const char* property;
        WORD memberType;
        const char* member;
        BYTE result;
    };
    const Case cases[] = {
        {NW_OT_GROUP, "FAX_ADMIN", "GROUP_MEMBERS", NW_OT_USER, "ALICE", NW_SUCCESS},
        {NW_OT_GROUP, "fax_admin", "group_members", NW_OT_USER, "alice", NW_SUCCESS},
        {NW_OT_GROUP, "FAX_ADMIN", "GROUP_MEMBERS", NW_OT_USER, "BOB", NW_NO_SUCH_MEMBER},
        {NW_OT_GROUP, "STAFF", "GROUP_MEMBERS", NW_OT_USER, "BOB", NW_SUCCESS},
        {NW_OT_GROUP, "STAFF", "GROUP_MEMBERS", NW_OT_USER, "CAROL", NW_NO_SUCH_MEMBER},
        {NW_OT_GROUP, "STAFF", "GROUP_MEMBERS", NW_OT_GROUP, "ALICE", NW_NO_SUCH_MEMBER},
        {NW_OT_GROUP, "NOBODY", "GROUP_MEMBERS", NW_OT_USER, "ALICE", NW_NO_SUCH_OBJECT},
        {NW_OT_USER, "FAX_ADMIN", "GROUP_MEMBERS", NW_OT_USER, "ALICE", NW_NO_SUCH_OBJECT},
        {NW_OT_GROUP, "FAX_ADMIN", "MEMBERS", NW_OT_USER, "ALICE", NW_NO_SUCH_PROPERTY},
        {NW_OT_USER, "ALICE", "GROUP_MEMBERS", NW_OT_USER, "ALICE", NW_NO_SUCH_PROPERTY},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.group) + " " + c.property + " " + c.member);
        EXPECT_EQ(NwShellIsObjectInSet(c.objectType, c.group, c.property, c.memberType, c.member),
                  c.result);
    }
}

TEST_F(BinderyTest, ScansFindObjectsByTypeAndPatternInOrder) {
    using Names = std::vector<std::string>;
    struct Case {
        WORD type;
        const char* pattern;
        Names names;
    };
    const Case cases[] = {
        {NW_OT_PRINT_QUEUE, "*", {"FAXQ", "PRINTQ_FAX"}},
        {NW_OT_PRINT_QUEUE, "*fax", {"PRINTQ_FAX"}},
        {NW_OT_PRINT_QUEUE, "?AXQ", {"FAXQ"}},
        {NW_OT_PRINT_QUEUE, "F*Q", {"FAXQ"}},
        {NW_OT_PRINT_QUEUE, "PRINTQ_FAX", {"PRINTQ_FAX"}},
        {NW_OT_PRINT_QUEUE, "LASER", {}},
        {NW_OT_USER, "*", {"ALICE", "BOB"}},
        {NW_OT_GROUP, "*", {"FAX_ADMIN", "STAFF"}},
        {NW_OT_WILD, "*A*", {"ALICE", "FAX_ADMIN", "STAFF", "FAXQ", "PRINTQ_FAX"}},
        {NW_OT_WILD, "??", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        EXPECT_EQ(scan(c.type, c.pattern), c.names);
    }
    NwShellSetPreferredConnection(2);
    EXPECT_EQ(scan(NW_OT_PRINT_QUEUE, "*"), (Names{"LASER", "FAX2"}));
}

TEST_F(BinderyTest, IdsAreStableDistinctAndInNetWareByteOrder) {
    const DWORD alice = objectId(NW_OT_USER, "ALICE");
    const DWORD faxq = objectId(NW_OT_PRINT_QUEUE, "faxq");
    const DWORD printq = objectId(NW_OT_PRINT_QUEUE, "PRINTQ_FAX");
    EXPECT_EQ(std::set<DWORD>({alice, faxq, printq, objectId(NW_OT_GROUP, "STAFF")}).size(), 4u);
    // High byte first: the scan order (users, groups, queues) is the order
    // of the IDs read as numbers.
    EXPECT_LT(hostId(alice), hostId(faxq));
    EXPECT_LT(hostId(faxq), hostId(printq));
    for (DWORD id : {alice, faxq, printq}) {
        EXPECT_NE(id, 0u);
        EXPECT_NE(id, NW_SCAN_START);
    }
    // The four bytes handed over read high byte first as the shell's own
    // number of the object.
    unsigned char bytes[4];
    std::memcpy(bytes, &printq, sizeof bytes);
    const DWORD readHighFirst =
        DWORD{bytes[0]} << 24 | DWORD{bytes[1]} << 16 | DWORD{bytes[2]} << 8 | DWORD{bytes[3]};
    EXPECT_EQ(readHighFirst,
              nwshell::objectIdOf(*nwshell::serverOn(1), nwshell::ObjectKind::PrintQueue, 1));
    // A type is 00 then the type number.
    std::memcpy(bytes, &NW_OT_PRINT_QUEUE, 2);
    EXPECT_EQ(bytes[0], 0x00);
    EXPECT_EQ(bytes[1], 0x03);

    NwShellSetPreferredConnection(2);
    EXPECT_NE(objectId(NW_OT_USER, "ALICE"), alice); // another server's bindery
    NwShellSetPreferredConnection(1);
    restartSession();
    EXPECT_EQ(objectId(NW_OT_PRINT_QUEUE, "FAXQ"), faxq);

    DWORD id = 7;
    EXPECT_EQ(NwShellObjectId(NW_OT_GROUP, "FAXQ", &id), NW_NO_SUCH_OBJECT);
    EXPECT_EQ(NwShellObjectId(NW_OT_PRINT_QUEUE, "FAX", &id), NW_NO_SUCH_OBJECT);
    EXPECT_EQ(id, 7u);
}

} // namespace
