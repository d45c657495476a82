#pragma once
// A patient's pet: it lives at its owner's room, wanders between the
// visitor spots of the rooms, goes into a room that will take it and
// settles there, and is sent home by the player. Main thread only.
#include "game/characters/TCharacter.h"

class TCuravelRoom;

class TCuravelPet : public TCharacter {
public:
    // Empty when the set-up fails.
    static std::shared_ptr<TCuravelPet> Create(const std::shared_ptr<IGame>& owner,
                                               const ClipPtr& clip);

    void Update(float dt) override;
    float GetSpeed() const override { return 100.0f; }

    // The character configuration "Intruder"; idle, with a hit map, a first
    // wait of 15 to 25 s and the node handler that takes it in and out of
    // rooms.
    virtual bool SetupPet(const std::weak_ptr<TCharacter>& self, const std::weak_ptr<IGame>& owner,
                          const ClipPtr& clip);
    // Its home: the room of that node takes its clip.
    virtual void SetOwner(const NodePtr& node);
    // Sends it home; nothing while it walks or has no target.
    virtual void Release();
    // The room whose clip it is in; empty when none.
    virtual std::shared_ptr<TCuravelRoom> GetRoom() const { return mRoom.lock(); }

    NodePtr GetHomeNode() const { return mHomeNode; }
    NodePtr GetTarget() const { return mTarget; }
    bool IsSettled() const { return mSettled != 0; }
    bool IsInRoom() const { return mInRoom != 0; }
    float GetWaitTime() const { return mWaitTime; }

protected:
    // A visitor spot of an existing room other than `exclude` and the home
    // node, in graph order; when `enterableOnly`, only rooms that take it.
    NodePtr ChooseTarget(const NodePtr& exclude, bool enterableOnly) const;
    // Whether the room of a room node takes the pet now.
    bool CanEnterRoom(const NodePtr& node) const;
    // The walk's node handler: in and out of rooms, and settling.
    bool OnNode(const NodePtr& from, const NodePtr& reached, const NodePtr& next);
    // Leaves the room it is in for the scene's "Characters" layer.
    void LeaveRoom();

    float mWaitTime = 0.0f;
    NodePtr mHomeNode;
    NodePtr mTarget;
    std::weak_ptr<TCuravelRoom> mRoom;
    uint8_t mSettled = 0;
    uint8_t mInRoom = 0;
};
