#pragma once
// The application's holder of trophies, which keep their state in the current
// player profile. No trophy format exists yet: the definition file is read but
// not interpreted, so the list stays empty and the profile hooks change
// nothing. Main thread only.
#include <functional>
#include <memory>
#include <vector>

class IGameApplication;

class TTrophy {
public:
    virtual ~TTrophy() = default;
    virtual void LoadFromProfile() = 0;
    virtual void StoreToProfile() = 0;
};

class TTrophyManager {
public:
    using TCountCallback = std::function<int()>;
    using TMakeCallback = std::function<std::shared_ptr<void>(const std::shared_ptr<void>&,
                                                              const std::shared_ptr<void>&)>;

    // The manager after LoadDefinitions; empty only when that fails.
    static std::shared_ptr<TTrophyManager> Create(const std::shared_ptr<IGameApplication>& owner,
                                                  TCountCallback first, TMakeCallback second);
    virtual ~TTrophyManager() = default;

    // Stores the arguments and reads "properties/trophy.lua" whole; a missing
    // or unreadable file reads nothing. True.
    bool LoadDefinitions(const std::weak_ptr<TTrophyManager>& self,
                         const std::weak_ptr<IGameApplication>& owner, TCountCallback first,
                         TMakeCallback second);
    // Each trophy in list order.
    void LoadFromProfile();
    void StoreToProfile();

private:
    std::weak_ptr<TTrophyManager> mSelf;
    std::weak_ptr<IGameApplication> mOwner;
    // Kept for the trophies; the manager never calls them.
    TCountCallback mFirstCallback;
    TMakeCallback mSecondCallback;
    std::vector<std::shared_ptr<TTrophy>> mTrophies;
};
