// The NetWare operations as requests to the workstation shell.
#include <cstring>

#include "netware/netware.h"
#include "nwshell/shell.h"

static_assert(NwPrintQueueType == NW_OT_PRINT_QUEUE && NwGroupType == NW_OT_GROUP &&
              NwUserType == NW_OT_USER);
static_assert(sizeof(NwCaptureFlags) == CaptureFlagsSize &&
              offsetof(NwCaptureFlags, queueConnection) == CaptureConnectionByte &&
              offsetof(NwCaptureFlags, printQueueFlag) == CaptureQueueFlagByte &&
              offsetof(NwCaptureFlags, printQueueId) == CaptureQueueIdByte);

LPCSTR NwServerNameTable() {
    return NwShellServerNameTable();
}

void NwSetPreferredServer(WORD connection) {
    NwShellSetPreferredConnection(connection <= ServerTableEntries ? LOBYTE(connection) : 0);
}

WORD NwConnectionInfo(WORD connection, BYTE* objectId, LPSTR name, BYTE* loginTime) {
    if (connection > 0xFF) {
        return NW_FAILURE;
    }
    const BYTE number = connection == 0 ? NwShellConnectionNumber() : LOBYTE(connection);
    if (number == 0) {
        return NW_FAILURE;
    }
    NwConnectionInformation info;
    const BYTE result = NwShellConnectionInformation(number, &info);
    if (result != NW_SUCCESS) {
        return result;
    }
    std::memcpy(objectId, &info.objectId, sizeof info.objectId);
    std::memcpy(name, info.objectName, NwObjectNameSize);
    name[NwObjectNameSize - 1] = '\0';
    std::memcpy(loginTime, &info.loginTime, LoginTimeSize);
    return NW_SUCCESS;
}

WORD NwIsGroupMember(WORD objectType, LPCSTR objectName, LPCSTR propertyName, WORD memberType,
                     LPCSTR memberName) {
    return NwShellIsObjectInSet(objectType, objectName, propertyName, memberType, memberName);
}

WORD NwScanObjects(DWORD* objectId, WORD objectType, LPCSTR pattern, LPSTR name) {
    NwBinderyObject found;
    const BYTE result = NwShellScanObject(*objectId, objectType, pattern, &found);
    if (result != NW_SUCCESS) {
        return result;
    }
    *objectId = found.objectId;
    std::memcpy(name, found.objectName, NwObjectNameSize);
    name[NwObjectNameSize - 1] = '\0';
    return NW_SUCCESS;
}

DWORD NwObjectId(WORD objectType, LPCSTR name) {
    DWORD id = 0;
    return NwShellObjectId(objectType, name, &id) == NW_SUCCESS ? id : 0;
}

WORD NwGetCaptureFlags(WORD device, BYTE* flags) {
    NwCaptureFlags record;
    const BYTE result = NwShellGetCaptureFlags(LOBYTE(device), &record);
    if (result == NW_SUCCESS) {
        std::memcpy(flags, &record, CaptureFlagsSize);
    }
    return result;
}

WORD NwSetCaptureQueue(WORD device, WORD connection, DWORD queueId) {
    if (connection > 0xFF) {
        return NW_FAILURE;
    }
    return NwShellSetCaptureQueue(LOBYTE(device), LOBYTE(connection), queueId);
}

WORD NwStartCapture(WORD device) {
    return NwShellStartCapture(LOBYTE(device));
}

WORD NwEndCapture(WORD device) {
    return NwShellEndCapture(LOBYTE(device));
}
