# shellcheck shell=bash
# tools/clean-debian.sh: sourced by tools/check-deb and tools/fresh-check.
# Makes a clean Debian 12 (debootstrap, minbase) in a folder, runs commands in it, and
# removes it again. The Debian mirror and the rest of what apt needs to reach it (proxy,
# credentials, date checks) come from this machine's own apt configuration; none is written
# here. TARNWELL_DEBIAN_MIRROR, when set, names the mirror instead.
#
#   clean_debian_make <folder>     debootstrap into <folder>/bookworm, mounts, apt set-up
#   clean_debian_run <command...>  runs a command as root inside, with a clean environment
#   clean_debian_remove            ends what still runs inside, unmounts, removes <folder>
#
# After clean_debian_make, CLEAN_DEBIAN holds the system's root folder.

CLEAN_DEBIAN=
clean_debian_folder=
clean_debian_release=bookworm

# The Debian 12 entries of this machine's apt sources (one-line and deb822 alike, as apt
# itself reads them), one "URI SUITE COMPONENT" a line.
clean_debian_host_entries() {
    # shellcheck disable=SC2016 # apt expands the $(...) of its format itself
    apt-get indextargets --no-release-info \
        --format '$(REPO_URI) $(RELEASE) $(COMPONENT)' 'Identifier: Packages' 2>/dev/null |
        awk -v r="$clean_debian_release" '$2 == r || $2 == r "-updates" || $2 == r "-security"' |
        sort -u
}

# The mirror that debootstrap fetches Debian 12 from.
clean_debian_mirror() {
    if [ -n "${TARNWELL_DEBIAN_MIRROR:-}" ]; then
        echo "$TARNWELL_DEBIAN_MIRROR"
        return
    fi
    local uri
    uri=$(clean_debian_host_entries | awk -v r="$clean_debian_release" '$2 == r { print $1; exit }')
    if [ -z "$uri" ]; then
        echo "clean-debian: this machine's apt sources name no Debian 12 ($clean_debian_release)" \
            "mirror; set TARNWELL_DEBIAN_MIRROR to one" >&2
        return 1
    fi
    echo "$uri"
}

# A URI as it may be shown: without any user name or password in it.
clean_debian_shown() { sed -E 's#(://)[^/@]*@#\1#' <<<"$1"; }

# The host's apt settings that reaching the mirror depends on, in apt.conf syntax.
clean_debian_apt_settings() {
    apt-config dump 2>/dev/null |
        grep -E '^Acquire::((https?|ftp)::Proxy|(https?|ftp)::Proxy::[^ ]+|Check-Valid-Until|Check-Date|Retries|ForceIPv4|ForceIPv6) ' || true
}

# Lets debootstrap (wget, not apt) use the proxy that apt uses, unless one is already set.
clean_debian_export_proxy() {
    local scheme value
    for scheme in http https; do
        value=$(apt-config dump 2>/dev/null |
            sed -nE "s/^Acquire::$scheme::Proxy \"([^\"]+)\";\$/\\1/p" | head -1)
        case "$value" in "" | DIRECT | false) continue ;; esac
        if [ -z "$(printenv "${scheme}_proxy" || true)" ]; then export "${scheme}_proxy=$value"; fi
    done
}

clean_debian_make() {
    clean_debian_folder=$1
    CLEAN_DEBIAN=$1/$clean_debian_release
    local mirror
    mirror=$(clean_debian_mirror) || return 1
    echo "mirror (from this machine's apt sources): $(clean_debian_shown "$mirror")"
    (clean_debian_export_proxy &&
        debootstrap --variant=minbase "$clean_debian_release" "$CLEAN_DEBIAN" "$mirror") \
        >"$clean_debian_folder/debootstrap.log" 2>&1 ||
        {
            tail -20 "$clean_debian_folder/debootstrap.log" >&2
            return 1
        }
    clean_debian_configure "$mirror" && clean_debian_mount
}

# apt inside uses the host's Debian 12 suites and settings; services are not started.
clean_debian_configure() {
    local mirror=$1 apt=$CLEAN_DEBIAN/etc/apt
    {
        local entries
        entries=$(clean_debian_host_entries)
        if [ -n "$entries" ] && [ -z "${TARNWELL_DEBIAN_MIRROR:-}" ]; then
            awk '{ c[$1 " " $2] = c[$1 " " $2] " " $3 }
                 END { for (k in c) print "deb " k c[k] }' <<<"$entries" | sort
        else
            echo "deb $mirror $clean_debian_release main"
        fi
    } >"$apt/sources.list"
    clean_debian_apt_settings >"$apt/apt.conf.d/00host"
    if [ -f /etc/apt/auth.conf ]; then install -m 600 /etc/apt/auth.conf "$apt/auth.conf"; fi
    if [ -d /etc/apt/auth.conf.d ]; then
        mkdir -p "$apt/auth.conf.d"
        find /etc/apt/auth.conf.d -maxdepth 1 -type f -exec install -m 600 {} "$apt/auth.conf.d/" \;
    fi
    cp /etc/resolv.conf "$CLEAN_DEBIAN/etc/resolv.conf" 2>/dev/null || true
    cp /etc/hosts "$CLEAN_DEBIAN/etc/hosts" 2>/dev/null || true
    printf '#!/bin/sh\nexit 101\n' >"$CLEAN_DEBIAN/usr/sbin/policy-rc.d"
    chmod 755 "$CLEAN_DEBIAN/usr/sbin/policy-rc.d"
}

# The root is a mount point of its own, as on a real system: what the tests do in a mount
# namespace of their own (make every mount private, mount a small file system) needs that.
clean_debian_mount() {
    mount --bind "$CLEAN_DEBIAN" "$CLEAN_DEBIAN" &&
        mount --make-private "$CLEAN_DEBIAN" &&
        mount -t sysfs -o ro sysfs "$CLEAN_DEBIAN/sys" &&
        mount --rbind /dev "$CLEAN_DEBIAN/dev" &&
        mount --make-rslave "$CLEAN_DEBIAN/dev"
}

# The command runs with the clean system as the root of a mount and process namespace of its
# own, not merely chrooted: the kernel lets a process in a chroot make no user namespace (as
# bubblewrap, the desktop's thumbnail sandbox, does), and whatever the command leaves running
# ends with it. The shell stays the namespace's first process, which the kernel spares the
# signals that it has no handler for, and which reaps orphans; the command is its child.
clean_debian_run() {
    # shellcheck disable=SC2016 # the inner shell expands its own arguments
    unshare --mount --propagation private --pid --fork --kill-child \
        /bin/sh -c 'cd "$1" && mount -t proc proc proc && pivot_root . . && umount -l . &&
                    shift && "$@"' sh "$CLEAN_DEBIAN" \
        /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root USER=root LOGNAME=root \
        LANG=C.UTF-8 TERM="${TERM:-dumb}" DEBIAN_FRONTEND=noninteractive "$@"
}

# Processes whose root is the clean system: only what we started in it.
clean_debian_processes() {
    local proc
    for proc in /proc/[0-9]*; do
        [ "$(readlink "$proc/root" 2>/dev/null)" = "$CLEAN_DEBIAN" ] && echo "${proc#/proc/}"
    done
    return 0
}

clean_debian_remove() {
    [ -n "$clean_debian_folder" ] && [ -d "$clean_debian_folder" ] || return 0
    if [ -n "$CLEAN_DEBIAN" ] && [ -d "$CLEAN_DEBIAN" ]; then
        local pids signal
        for signal in TERM KILL; do
            pids=$(clean_debian_processes)
            [ -n "$pids" ] || break
            # shellcheck disable=SC2086 # one process id a word
            kill -s "$signal" $pids 2>/dev/null || true
            sleep 1
        done
        # Innermost first, so that each comes off before what it is mounted on.
        awk -v root="$CLEAN_DEBIAN" '$2 == root || index($2, root "/") == 1 { print $2 }' \
            /proc/self/mounts |
            sort -r | while read -r mounted; do
            umount "$mounted" 2>/dev/null || umount -l "$mounted" 2>/dev/null || true
        done
    fi
    # Only remove the tree when nothing is mounted in it any more.
    if ! awk -v root="$clean_debian_folder/" 'index($2, root) == 1 { found = 1 } END { exit !found }' \
        /proc/self/mounts; then
        rm -rf --one-file-system "$clean_debian_folder"
    else
        echo "clean-debian: $clean_debian_folder still has mounts; left in place" >&2
        return 1
    fi
}
