#pragma once
// The names of the five worker threads: each is the worker's key in the worker
// registry and the name its listeners are added under. Kept in one place so a
// message can never be addressed to a name no worker has.

namespace luxa::device {

inline constexpr const char* kDeviceCommunicateThread = "DeviceCommunicateThread";  // serial ports
inline constexpr const char* kListenExeRunningThread = "ListenExeRunningThread";    // process watch
inline constexpr const char* kScreenWorkerName = "ScreenThemeColorThread";          // screen capture
inline constexpr const char* kKeyWorkerName = "KeyBoardMouseTaskThread";            // key hook
inline constexpr const char* kAudioWorkerName = "AudioFftThread";                   // audio level

}  // namespace luxa::device
