// Remote Configuration: the instance's collaboration server, and its connection to another one.
#include "instance/settings.h"
#include "instance/values.h"
#include "remote/connections.h"
#include "ui/dialogs/actions.h"

namespace korvala {
namespace {

constexpr int kClientColumnWidth = 200;  // pixels
// In characters, for what the user types into the box. CB_LIMITTEXT does not cut text that the
// program sets.
constexpr size_t kMaxServerText = 139;

// The form that ReadServer takes apart again: a word, then a number. Keep the two in step, since a
// chosen entry is read back from its text.
std::string ServerText(const std::string& host, uint16_t port) {
    return Format("%s %d", host.c_str(), port);
}

// Entries without a host are left out, so a row's index in the box need not be its index in the
// settings. ChooseServer therefore works with the text and not with the index.
void ShowServers(Dialog& dialog) {
    std::vector<std::string> servers;
    for (int entry = 0; entry < kRemoteServerListSize; ++entry) {
        const std::string& host = settings.remoteDestinationHost[entry];
        if (!host.empty()) servers.push_back(ServerText(host, settings.remoteDestinationPort[entry]));
    }
    dialog.showEntries(IDC_SERVER_LIST, servers);
    dialog.showSelection(IDC_SERVER_LIST, 0);
}

void ShowClients(Dialog& dialog) {
    const RemoteState& remote = dialog.inst->remoteState;
    std::vector<std::string> clients;
    for (int slot = 0; slot < kServerSlots; ++slot) {
        // Port 0 marks a slot without a client.
        if (remote.slotPort[slot] != 0) clients.push_back(ConnectedClientText(remote, slot));
    }
    // The list is emptied and rebuilt below, so this is skipped unless takeEntries reports that
    // there is something to take.
    if (!dialog.takeEntries(IDC_CLIENT_LIST, clients)) return;
    dialog.send(IDC_CLIENT_LIST, LVM_DELETEALLITEMS);
    for (std::string& client : clients) {
        // A list view appends a row whose index lies past its end. There are at most kServerSlots
        // rows, so this index appends each time and keeps the order of the slots. The text pointer
        // is not const, hence the loop's non-const reference.
        const LVITEMA row{.mask = LVIF_TEXT, .iItem = kServerSlots, .pszText = client.data()};
        dialog.send(IDC_CLIENT_LIST, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&row));
    }
}

// The column is inserted before any client, as a report view shows its rows in columns. The
// heading is an array because pszText wants writable characters.
void Fill(Dialog& dialog) {
    char heading[] = "Hostname (Port)";
    const LVCOLUMNA column{
        .mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT, .fmt = LVCFMT_LEFT, .cx = kClientColumnWidth, .pszText = heading};
    dialog.send(IDC_CLIENT_LIST, LVM_INSERTCOLUMNA, 0, reinterpret_cast<LPARAM>(&column));
    dialog.send(IDC_SERVER_LIST, CB_LIMITTEXT, kMaxServerText);
    // Selecting the first entry also puts its text into the box, so this must come before the
    // destination is written there, or it would replace it.
    ShowServers(dialog);
    // What "Connected" would connect to, which a command line may have set to a server that is not in the list.
    const RemoteState& remote = dialog.inst->remoteState;
    if (!remote.destinationHost.empty()) {
        dialog.setText(IDC_SERVER_LIST, ServerText(remote.destinationHost, remote.destinationPort));
    }
}

// Leaves the server box alone, so that a refresh does not overwrite what is being typed there.
void UpdateRemoteDialog(Dialog& dialog) {
    const RemoteState& remote = dialog.inst->remoteState;
    dialog.showInteger(IDC_OWN_PORT, remote.ownPort);
    dialog.showCheck(IDC_SERVER_ACTIVE, remote.serverActive);
    dialog.showCheck(IDC_CONNECTED, remote.connected);
    ShowClients(dialog);
}

void TypePort(Dialog& dialog, const Input& input) {
    // An emptied edit means the default port. Text that yields no valid port keeps the previous
    // one.
    const std::optional<int> typed =
        dialog.text(input.control).empty() ? kDefaultRemotePort : dialog.integer(input.control);
    if (const std::optional<uint16_t> port = AsPort(typed)) dialog.inst->remoteState.ownPort = *port;
}

// The box already shows the wanted state when the click arrives. What came of it is shown from
// serverActive by UpdateRemoteDialog.
void SwitchServer(Dialog& dialog, const Input& input) {
    if (!dialog.checked(input.control)) return Remote_StopServer(dialog.inst);
    Remote_OpenServerSocket(dialog.inst);
}

void SwitchClient(Dialog& dialog, const Input& input) {
    if (!dialog.checked(input.control)) return Remote_CloseClientSocket(dialog.inst);
    // The list is filled anew only after a successful connection; after a failure, the box keeps
    // the text for another try.
    if (Remote_OpenClientSocket(dialog.inst)) ShowServers(dialog);
}

// "host port". What is missing stays as it is.
void ReadServer(Dialog& dialog, const Input& input) {
    RemoteState& remote = dialog.inst->remoteState;
    // Kept in a local variable, since host is a view and not a copy.
    const std::string text = dialog.text(input.control);
    TextReader in(text);
    const std::string_view host = in.word();
    // "alpha 4000" sets both parts, "alpha" the host alone, and an empty box neither. A host
    // longer than kMaxHostName is cut.
    if (!host.empty()) remote.destinationHost = host.substr(0, kMaxHostName);
    if (const std::optional<uint16_t> port = AsPort(in.integer())) remote.destinationPort = *port;
}

void ChooseServer(Dialog& dialog, const Input& input) {
    // The box would take the entry's text only after this notification.
    dialog.send(input.control, CB_SETCURSEL, dialog.selection(input.control));
    // The old connection is closed while the destination still names its server. Connecting to the
    // new one is left to the "Connected" box.
    Remote_CloseClientSocket(dialog.inst);
    ReadServer(dialog, input);
}

// The server box has two rows, because picking an entry and typing are different notifications.
// Both end in ReadServer.
constexpr Action kActions[] = {
    {IDC_OWN_PORT, Trigger::Type, TypePort},       {IDC_SERVER_ACTIVE, Trigger::Click, SwitchServer},
    {IDC_CONNECTED, Trigger::Click, SwitchClient}, {IDC_SERVER_LIST, Trigger::Select, ChooseServer},
    {IDC_SERVER_LIST, Trigger::Type, ReadServer},
};

}  // namespace

const DialogKind kRemoteConfiguration{.command = Command::RemoteConfiguration,
                                      .templateId = IDD_REMOTE_CONFIGURATION,
                                      .slot = &PluginInstance::remoteDialog,
                                      .fill = Fill,
                                      .update = UpdateRemoteDialog,
                                      .act = PerformFrom<kActions>};

}  // namespace korvala
