/*
 * Creates the trophy manager, which stores its owner and two callbacks and reads the trophy
 * definition file without using what it reads. The profile hooks forward to each held trophy in
 * list order, and nothing here ever adds a trophy.
 */
#include "game/shell/TTrophyManager.h"

#include <string>
#include <utility>

#include "game/shell/PakTextFile.h"

std::shared_ptr<TTrophyManager> TTrophyManager::Create(
    const std::shared_ptr<IGameApplication>& owner, TCountCallback first, TMakeCallback second) {
    auto manager = std::make_shared<TTrophyManager>();
    // LoadDefinitions as shown always returns true, so this branch is not taken.
    if (!manager->LoadDefinitions(manager, owner, std::move(first), std::move(second)))
        return nullptr;
    return manager;
}

bool TTrophyManager::LoadDefinitions(const std::weak_ptr<TTrophyManager>& self,
                                     const std::weak_ptr<IGameApplication>& owner,
                                     TCountCallback first, TMakeCallback second) {
    mSelf = self;
    mOwner = owner;
    mFirstCallback = std::move(first);
    mSecondCallback = std::move(second);
    // Read and dropped: no trophy format is defined yet.
    std::string definitions;
    // Both the result of the read and the text it reads are ignored.
    ReadPakTextFile("properties/trophy.lua", definitions);
    return true;
}

void TTrophyManager::LoadFromProfile() {
    // With the list empty, this loop and StoreToProfile's loop do nothing.
    for (const std::shared_ptr<TTrophy>& trophy : mTrophies) trophy->LoadFromProfile();
}

void TTrophyManager::StoreToProfile() {
    for (const std::shared_ptr<TTrophy>& trophy : mTrophies) trophy->StoreToProfile();
}
