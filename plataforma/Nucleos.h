#pragma once

#include <cstdint>
#include <optional>
#include <string>

// The processors this process may run on: the count of its CPU affinity mask (what taskset,
// a cpuset or a batch scheduler gives it), cut to its cgroup's CPU quota rounded down (what a
// container or a systemd slice gives it); at least 1.
int32_t NucleosDisponiveis();

// The CPU quota of this process's cgroup in processors (quota divided by period; 1,5 for
// "150000 100000"), the smallest over its cgroup and every cgroup above it, in cgroup v2 (cpu.max)
// and in v1 (cpu.cfs_quota_us and cpu.cfs_period_us); none when no cgroup sets one. The cgroups
// are found from /proc/self/cgroup and /proc/self/mountinfo, every path read under `raiz` ("" for
// the system itself; a folder laid out as / for a test). Files that are missing or hold anything
// else than the kernel writes are passed over: they never stop the program.
std::optional<double> CotaDoCgroup(const std::string& raiz = "");
