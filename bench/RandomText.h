#pragma once
// Random text for the benchmarks' generated files.
#include <QString>

#include <random>

// minLength to maxLength characters drawn from pool.
inline QString Pick(std::mt19937& rng, const QString& pool, int minLength, int maxLength)
{
    std::uniform_int_distribution<int> length(minLength, maxLength);
    std::uniform_int_distribution<qsizetype> index(0, pool.size() - 1);
    QString text;
    for (int n = length(rng); n > 0; --n)
        text += pool[index(rng)];
    return text;
}
