#pragma once
// Between the message queue and the named mutexes: broadcasts that leave the
// process and notifications that arrive. Not for code outside platform/win32.
#include <string>
#include <vector>

#include "platform/win32/WinSingleInstance.h"

namespace Platform {
namespace Internal {

// Sends a registered message's name and parameters to every copy of the
// program that holds a named mutex this process found already existing.
void ForwardBroadcast(const std::wstring& registeredName, WPARAM wParam, LPARAM lParam);
// What has arrived on the notify sockets of the names this process holds.
std::vector<NotifyRecord> PollNotifications();

}  // namespace Internal
}  // namespace Platform
