/*
 * Stores typed values as text in the framework's current player profile and converts them with
 * boost::lexical_cast. It also keeps the playing-time clock: StartPlayingTimer records the profile
 * time, and StopPlayingTimer adds the span since then to the stored "PlayingTime". Every sum and
 * difference on the clock saturates at the 64-bit limits instead of wrapping.
 */
#include "game/shell/TProfile.h"

#include <boost/lexical_cast.hpp>
#include <limits>

#include "foundation/CurrentProfile.h"
#include "foundation/PlayerProfile.h"
#include "game/shell/ProfileClock.h"

namespace {

// A text must convert as a whole; a missing key, no current profile or a text such as "12x" all
// give defaultValue.
template <class Value>
Value ReadAs(const TProfile& profile, const std::string& key, Value defaultValue) {
    std::wstring text;
    Value value{};
    if (profile.GetString(key, text) && boost::conversion::try_lexical_convert(text, value))
        return value;
    return defaultValue;
}

// Playing time only grows; a sum past the 64-bit range stays at its edge.
int64_t SaturatingAdd(int64_t a, int64_t b) {
    int64_t sum = 0;
    // For example, max - 10 plus 20 overflows and gives max instead of a wrapped negative total.
    if (!__builtin_add_overflow(a, b, &sum)) return sum;
    // Overflow in an addition only happens when both operands share a sign, so the sign of b tells
    // which edge the true sum passed.
    return b > 0 ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
}

}  // namespace

void TProfile::Attach(const std::weak_ptr<TProfile>& self,
                      const std::weak_ptr<IGameApplication>& owner, const std::wstring& name) {
    mSelf = self;
    mOwner = owner;
    mName = name;
    mTimerStart = 0;
}

void TProfile::StartPlayingTimer() {
    mTimerStart = GetProfileTime();
}

void TProfile::StopPlayingTimer() {
    const int64_t now = GetProfileTime();
    int64_t elapsed = 0;
    // The subtraction can only overflow when now and mTimerStart differ in sign, and then the sign
    // of now tells which way the true span points.
    if (__builtin_sub_overflow(now, mTimerStart, &elapsed))
        elapsed =
            now < 0 ? std::numeric_limits<int64_t>::min() : std::numeric_limits<int64_t>::max();
    // A missing total reads as 0. With no current profile the read gives 0 and the write does
    // nothing, so the span is not kept.
    SetInt64("PlayingTime", SaturatingAdd(GetInt64("PlayingTime", 0), elapsed));
}

void TProfile::InitNewProfile() {
    const int64_t now = GetProfileTime();
    SetInt64("CreationTime", now);
    SetInt64("LastSaveTime", now);
    // Written as the text "0", which GetInt64 later reads back as the same value.
    SetInt("PlayingTime", 0);
}

bool TProfile::GetString(const std::string& key, std::wstring& value) const {
    const std::shared_ptr<Engine::PlayerProfile> current = Engine::GetCurrentProfile();
    if (!current) {
        value.clear();
        return false;
    }
    return current->GetWString(key, &value, std::wstring());
}

void TProfile::SetString(const std::string& key, const std::wstring& value) {
    if (const std::shared_ptr<Engine::PlayerProfile> current = Engine::GetCurrentProfile())
        current->SetWString(key, value);
}

bool TProfile::HasKey(const std::string& key) const {
    const std::shared_ptr<Engine::PlayerProfile> current = Engine::GetCurrentProfile();
    return current && current->HasValue(key);
}

int TProfile::GetInt(const std::string& key, int defaultValue) const {
    return ReadAs(*this, key, defaultValue);
}

void TProfile::SetInt(const std::string& key, int value) {
    SetString(key, boost::lexical_cast<std::wstring>(value));
}

bool TProfile::GetBool(const std::string& key, bool defaultValue) const {
    return ReadAs(*this, key, defaultValue);
}

void TProfile::SetBool(const std::string& key, bool value) {
    // These two texts are what GetBool's whole-text conversion turns back into false and true.
    SetString(key, value ? L"1" : L"0");
}

float TProfile::GetFloat(const std::string& key, float defaultValue) const {
    return ReadAs(*this, key, defaultValue);
}

void TProfile::SetFloat(const std::string& key, float value) {
    SetString(key, boost::lexical_cast<std::wstring>(value));
}

int64_t TProfile::GetInt64(const std::string& key, int64_t defaultValue) const {
    return ReadAs(*this, key, defaultValue);
}

void TProfile::SetInt64(const std::string& key, int64_t value) {
    SetString(key, boost::lexical_cast<std::wstring>(value));
}
