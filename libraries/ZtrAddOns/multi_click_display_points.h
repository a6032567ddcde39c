// The point holders of the multi-click display: a homogeneous point record (kind, scale, the
// confidence of the pick and six coordinates) owned by a small polymorphic holder, and its
// two-dimensional form, whose first two coordinates are x and y.
#pragma once

#include <array>
#include <memory>

namespace ztr::addons {

struct HomogeneousPointRecord {
    int kind = -1;  // -1 a generic point, 1 a two-dimensional one
    double w = 1.0;
    double confidence = 1.0;
    std::array<double, 6> coordinates{};
};

class CHomogeneousPoint {
public:
    CHomogeneousPoint() : m_record(std::make_unique<HomogeneousPointRecord>()) {}
    virtual ~CHomogeneousPoint() = default;
    CHomogeneousPoint(const CHomogeneousPoint& other)
        : m_record(std::make_unique<HomogeneousPointRecord>(*other.m_record)) {}
    CHomogeneousPoint& operator=(const CHomogeneousPoint& other) {
        SetRecord(other.GetRecord());
        return *this;
    }

    void SetRecord(const HomogeneousPointRecord& record) { *m_record = record; }
    HomogeneousPointRecord GetRecord() const { return *m_record; }
    HomogeneousPointRecord* Record() { return m_record.get(); }
    // Every coordinate c becomes c / old w * w; then w is kept.
    void SetScale(double w) {
        for (double& c : m_record->coordinates)
            c = c / m_record->w * w;
        m_record->w = w;
    }

private:
    std::unique_ptr<HomogeneousPointRecord> m_record;
};

class CHomogeneousPoint2D : public CHomogeneousPoint {
public:
    CHomogeneousPoint2D() { Record()->kind = 1; }
    void SetXY(double x, double y) {
        Record()->coordinates[0] = x;
        Record()->coordinates[1] = y;
    }
    double X() const { return GetRecord().coordinates[0]; }
    double Y() const { return GetRecord().coordinates[1]; }
    double Confidence() const { return GetRecord().confidence; }
    void SetConfidence(double confidence) { Record()->confidence = confidence; }
};

}  // namespace ztr::addons
