#pragma once
// The field walk of a particle description, shared by the XML and binary
// archives in both directions. Private to the particle code: include it only
// where an archive is instantiated.
//
// Versions 0 to 4 name their colour keys "m_colors[0]", "m_colors[1]" or
// "m_colors[i]" and their periods "m_colTimePeriods[i]". Those are not XML
// names; the XML reader rewrites them (ParticleXmlNames) to the names below
// before the text reaches the archive.
#include <algorithm>
#include <cstddef>
#include <vector>

#include <boost/archive/archive_exception.hpp>
#include <boost/serialization/collection_size_type.hpp>
#include <boost/serialization/item_version_type.hpp>
#include <boost/serialization/library_version_type.hpp>
#include <boost/serialization/nvp.hpp>
#include <boost/serialization/split_member.hpp>
#include <boost/serialization/string.hpp>
#include <boost/serialization/version.hpp>

#include "resources/particles/ParticleXmlNames.h"
#include "resources/particles/TParticleSystemInfo.h"

namespace Engine {

template <class Archive>
void serialize(Archive& archive, TPoint<int>& point, unsigned int) {
    archive& boost::serialization::make_nvp("mX", point.mX);
    archive& boost::serialization::make_nvp("mY", point.mY);
}

}  // namespace Engine

namespace Particles {

template <class Archive>
void serialize(Archive& archive, ParticleColor& color, unsigned int) {
    archive& boost::serialization::make_nvp("r", color.r);
    archive& boost::serialization::make_nvp("g", color.g);
    archive& boost::serialization::make_nvp("b", color.b);
    archive& boost::serialization::make_nvp("a", color.a);
}

template <class Archive>
void serialize(Archive& archive, ParticleVector& vector, unsigned int) {
    archive& boost::serialization::make_nvp("x", vector.x);
    archive& boost::serialization::make_nvp("y", vector.y);
}

// A point list in the library's encoding of a vector of class objects (class
// framing, count, the item version from library version 4 on, the items).
// Items are read one at a time, so a damaged count fails at the end of the
// data instead of allocating room for it.
class PointList {
public:
    explicit PointList(std::vector<Engine::TPoint<int>>& points) : mPoints(points) {}

    template <class Archive>
    void save(Archive& archive, unsigned int) const {
        const boost::serialization::collection_size_type count(mPoints.size());
        const boost::serialization::item_version_type itemVersion(0);
        archive << boost::serialization::make_nvp("count", count);
        archive << boost::serialization::make_nvp("item_version", itemVersion);
        for (const Engine::TPoint<int>& point : mPoints)
            archive << boost::serialization::make_nvp("item", point);
    }

    template <class Archive>
    void load(Archive& archive, unsigned int) {
        boost::serialization::collection_size_type count;
        boost::serialization::item_version_type itemVersion(0);
        archive >> boost::serialization::make_nvp("count", count);
        if (boost::serialization::library_version_type(3) < archive.get_library_version())
            archive >> boost::serialization::make_nvp("item_version", itemVersion);
        std::vector<Engine::TPoint<int>> points;
        for (std::size_t i = 0; i < count; ++i) {
            Engine::TPoint<int> point;
            archive >> boost::serialization::make_nvp("item", point);
            points.push_back(point);
        }
        mPoints.swap(points);
    }

    BOOST_SERIALIZATION_SPLIT_MEMBER()

private:
    std::vector<Engine::TPoint<int>>& mPoints;
};

template <class Archive>
void TParticleSystemInfo::serialize(Archive& archive, unsigned int version) {
    using boost::serialization::make_nvp;
    // The library hands any stored version to the walk.
    if (version > kVersion)
        throw boost::archive::archive_exception(
            boost::archive::archive_exception::unsupported_class_version);

    archive& make_nvp("mTextureName", mTextureName);
    if (version >= 3) {
        archive& make_nvp("nEmission", nEmission);
    } else {
        // Only ever read: this program writes the current version.
        int emission = 0;
        archive& make_nvp("emission", emission);
        if (Archive::is_loading::value) nEmission = static_cast<float>(emission);
    }
    archive& make_nvp("fLifetime", fLifetime);
    archive& make_nvp("fParticleLifeMin", fParticleLifeMin);
    archive& make_nvp("fParticleLifeMax", fParticleLifeMax);
    archive& make_nvp("fDirection", fDirection);
    archive& make_nvp("fSpread", fSpread);
    archive& make_nvp("bRelative", bRelative);
    archive& make_nvp("fSpeedMin", fSpeedMin);
    archive& make_nvp("fSpeedMax", fSpeedMax);
    archive& make_nvp("fGravityMin", fGravityMin);
    archive& make_nvp("fGravityMax", fGravityMax);
    archive& make_nvp("fRadialAccelMin", fRadialAccelMin);
    archive& make_nvp("fRadialAccelMax", fRadialAccelMax);
    archive& make_nvp("fTangentialAccelMin", fTangentialAccelMin);
    archive& make_nvp("fTangentialAccelMax", fTangentialAccelMax);
    archive& make_nvp("fSizeStart", fSizeStart);
    archive& make_nvp("fSizeEnd", fSizeEnd);
    archive& make_nvp("fSizeVar", fSizeVar);
    archive& make_nvp("fSpinStart", fSpinStart);
    archive& make_nvp("fSpinEnd", fSpinEnd);
    archive& make_nvp("fSpinVar", fSpinVar);

    if (version <= 1) {
        archive& make_nvp(kOldFirstColorName, m_colors[0]);
        archive& make_nvp(kOldSecondColorName, m_colors[1]);
        if (Archive::is_loading::value) {
            m_colTimePeriods[0] = 1.0f / 3.0f;
            m_colTimePeriods[1] = 0.5f;
            m_colorsActive = 2;
        }
    } else if (version <= 4) {
        for (ParticleColor& color : m_colors) archive& make_nvp(kOldColorName, color);
        for (float& period : m_colTimePeriods) archive& make_nvp(kOldPeriodName, period);
        archive& make_nvp("m_colorsActive", m_colorsActive);
    } else {
        archive& make_nvp("m_colors", m_colors);
        archive& make_nvp("m_colTimePeriods", m_colTimePeriods);
        archive& make_nvp("m_colorsActive", m_colorsActive);
    }
    // Values outside 2..4 would index past the colour keys.
    if (Archive::is_loading::value) m_colorsActive = std::clamp(m_colorsActive, 2, 4);

    archive& make_nvp("fColorVar", fColorVar);
    archive& make_nvp("fAlphaVar", fAlphaVar);
    archive& make_nvp("mbAdditiveBlend", mbAdditiveBlend);
    archive& make_nvp("vecLocation", vecLocation);
    PointList polygon(mPolygonClipPoints);
    archive& make_nvp("mPolygonClipPoints", polygon);
    PointList wayPoints(mWayPoints);
    archive& make_nvp("mWayPoints", wayPoints);
    archive& make_nvp("mPlayMode", mPlayMode);
    archive& make_nvp("mPlayTime", mPlayTime);
    if (version >= 1) {
        archive& make_nvp("m_emiterShape", m_emiterShape);
        archive& make_nvp("m_shapeSizeA", m_shapeSizeA);
        archive& make_nvp("m_shapeSizeB", m_shapeSizeB);
    }
    if (version >= 4) {
        archive& make_nvp("m_soundStartPath", m_soundStartPath);
        archive& make_nvp("m_soundEndPath", m_soundEndPath);
        archive& make_nvp("m_loopedSound", m_loopedSound);
        archive& make_nvp("m_delaySoundStart", m_delaySoundStart);
    }
}

}  // namespace Particles

BOOST_CLASS_VERSION(Particles::TParticleSystemInfo, 5)
BOOST_CLASS_VERSION(Particles::ParticleColor, 0)
BOOST_CLASS_VERSION(Particles::ParticleVector, 0)
BOOST_CLASS_VERSION(Engine::TPoint<int>, 0)
BOOST_CLASS_VERSION(Particles::PointList, 0)
