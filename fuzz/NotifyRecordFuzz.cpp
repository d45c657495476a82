// A datagram on the notify socket comes from another process. Whatever it
// holds, decoding answers yes or no; an accepted record encodes back to the
// same bytes.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/win32/WinSingleInstance.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Platform::NotifyRecord record;
    if (!Platform::DecodeNotifyRecord(data, size, &record)) return 0;
    const std::vector<uint8_t> again = Platform::EncodeNotifyRecord(record);
    if (again != std::vector<uint8_t>(data, data + size)) std::abort();
    return 0;
}
