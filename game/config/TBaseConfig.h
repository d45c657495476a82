#pragma once
// The base of every configuration record: a name read from the struct
// variable the record is built from.
#include <memory>
#include <string>

namespace Engine {
class sVar;
}

class TBaseConfig {
public:
    TBaseConfig() = default;
    TBaseConfig(const TBaseConfig&) = default;
    TBaseConfig& operator=(const TBaseConfig&) = default;
    virtual ~TBaseConfig() = default;

    // Reads "name" and cuts its final "Cfg"; false when it has none. A
    // subclass reads its own fields and answers false when it cannot use
    // them; conversions of list texts may raise boost::bad_lexical_cast,
    // which the store catches.
    virtual bool Load(const std::shared_ptr<Engine::sVar>& variable);

    const std::string& GetName() const { return mName; }

    std::string mName;
};
