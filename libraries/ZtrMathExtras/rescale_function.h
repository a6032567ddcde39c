// The mappings of the Rescaler: one range (Input Min, Input Max) onto another (Output Min, Output
// Max), straight (Linear) or turned round (Inverse Linear), a value beyond the input range held
// at the end of the output range it is nearest to.
#pragma once

#include <memory>

struct RescaleRange {
    double min = 0.0;
    double max = 1.0;
};

class CRescaleFunction {
public:
    CRescaleFunction(RescaleRange input, RescaleRange output) : m_input(input), m_output(output) {}
    virtual ~CRescaleFunction() = default;

    void SetInputRange(RescaleRange input) { m_input = input; }
    void SetOutputRange(RescaleRange output) { m_output = output; }

    // An integer meets the bounds truncated toward zero; inside them it is mapped as a double and
    // the result truncated toward zero.
    virtual int Map(int n) const;
    virtual double Map(double x) const;

protected:
    // The output at the input's lower and upper bound.
    virtual double AtInputMin() const = 0;
    virtual double AtInputMax() const = 0;

    RescaleRange m_input;
    RescaleRange m_output;
};

class CLinearRescale : public CRescaleFunction {
public:
    using CRescaleFunction::CRescaleFunction;

protected:
    double AtInputMin() const override { return m_output.min; }
    double AtInputMax() const override { return m_output.max; }
};

class CInverseLinearRescale : public CRescaleFunction {
public:
    using CRescaleFunction::CRescaleFunction;

protected:
    double AtInputMin() const override { return m_output.max; }
    double AtInputMax() const override { return m_output.min; }
};

// The mapping of a Rescaler mode (0 Linear, 1 Inverse Linear); none for another mode.
std::unique_ptr<CRescaleFunction> CreateRescaleFunction(int mode, RescaleRange input,
                                                        RescaleRange output);
