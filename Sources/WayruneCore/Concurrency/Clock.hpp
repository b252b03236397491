#pragma once

namespace wayrune {

// The calendar clock: seconds since 1970, the dates that are stored and compared. It may
// jump when the user or the network changes the system time.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual double now() const = 0;
};

// A clock that only moves forward at a steady rate, for time-outs and intervals. Its
// origin is arbitrary; only differences mean anything.
class MonotonicClock {
public:
    virtual ~MonotonicClock() = default;
    virtual double uptime() const = 0;
};

class SystemWallClock final : public WallClock {
public:
    double now() const override;
};

class SystemMonotonicClock final : public MonotonicClock {
public:
    double uptime() const override;
};

}  // namespace wayrune
