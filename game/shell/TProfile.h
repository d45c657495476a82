#pragma once
// A player profile as the game sees it: typed access to the values of the
// framework's current player profile, and the playing-time clock. The object
// never holds the stored values; with no current player profile the getters
// give their default and the setters do nothing. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

class IGameApplication;

class TProfile {
public:
    TProfile() = default;
    TProfile(const TProfile&) = delete;
    TProfile& operator=(const TProfile&) = delete;
    virtual ~TProfile() = default;

    // Stores the handles and the name; the timer starts at 0.
    virtual void Attach(const std::weak_ptr<TProfile>& self,
                        const std::weak_ptr<IGameApplication>& owner, const std::wstring& name);
    virtual void StartPlayingTimer();
    // Adds the seconds since the timer started to "PlayingTime".
    virtual void StopPlayingTimer();
    // "CreationTime" and "LastSaveTime" now, "PlayingTime" 0.
    virtual void InitNewProfile();
    virtual void OnDeleted() {}
    virtual void OnSelected() {}
    virtual void OnBeforeSave() {}

    // Values are stored as text; a text that does not convert as a whole
    // reads as the default.
    bool GetString(const std::string& key, std::wstring& value) const;
    void SetString(const std::string& key, const std::wstring& value);
    bool HasKey(const std::string& key) const;
    int GetInt(const std::string& key, int defaultValue) const;
    void SetInt(const std::string& key, int value);
    // "1" or "0".
    bool GetBool(const std::string& key, bool defaultValue) const;
    void SetBool(const std::string& key, bool value);
    // Nine significant digits: 0.1 is stored as "0.100000001".
    float GetFloat(const std::string& key, float defaultValue) const;
    void SetFloat(const std::string& key, float value);
    int64_t GetInt64(const std::string& key, int64_t defaultValue) const;
    void SetInt64(const std::string& key, int64_t value);

    const std::wstring& GetName() const { return mName; }
    // Empty once the application is gone.
    std::shared_ptr<IGameApplication> GetOwner() const { return mOwner.lock(); }
    std::shared_ptr<TProfile> GetSelf() const { return mSelf.lock(); }

private:
    std::weak_ptr<TProfile> mSelf;
    std::weak_ptr<IGameApplication> mOwner;
    std::wstring mName;
    // time() at the last start of the playing timer.
    int64_t mTimerStart = 0;
};
