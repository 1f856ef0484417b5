# Whose crash a log of backtrace-on-signal.py shows, read from its crashing
# thread's "crash frame" lines: awk -v bundle=<bundle's real path> -f crash-verdict.awk LOG
# Prints one verdict line; exits 0 only for Ardour's own heap fault:
#   ardour    SIGSEGV or SIGABRT inside glibc's allocator (its innermost
#             frames in libc, one of them an allocator function) with no
#             frame of any module inside the bundle: Ardour's headless
#             export corrupts its heap now and then, and malloc trips over
#             it later, or glibc's heap check aborts;
#   bundle    a frame of a module inside the bundle (exit 1);
#   unreadable no crash line or no frame at all (exit 1);
#   other     any other signal or place (exit 1).
BEGIN {
	if (bundle == "") { print "usage: awk -v bundle=<folder> -f crash-verdict.awk LOG"; usage = 1; exit 2 }
	prefix = bundle "/"
	frames = 0; inLibc = 1; allocator = 0; inBundle = ""
}
/^crash: signal / { signal = $3 }
/^crash frame #/ {
	frames++
	line = $0
	sub(/^crash frame #[0-9]+ 0x[0-9a-f]+ /, "", line)
	at = index(line, " in ")
	name = substr(line, 1, at - 1)
	module = substr(line, at + 4)
	if (inBundle == "" && index(module, prefix) == 1) inBundle = module " (" name ")"
	if (inLibc && module !~ /\/libc\.so\.6$/) inLibc = 0
	if (inLibc && name ~ /^(__GI_)?(__libc_)?(malloc|free|realloc|calloc|memalign)$|^_int_|^malloc_|^unlink_chunk$|^sysmalloc$|^tcache_|^__malloc_assert$/)
		allocator = 1
}
END {
	if (usage) exit 2
	if (signal == "" || frames == 0) { print "unreadable: no backtrace of the crashing thread"; exit 1 }
	if (inBundle != "") { print "bundle: " signal " with a frame in " inBundle; exit 1 }
	if ((signal == "SIGSEGV" || signal == "SIGABRT") && allocator) {
		print "ardour: " signal " in glibc's allocator, no frame of the bundle"
		exit 0
	}
	print "other: " signal " outside glibc's allocator, no frame of the bundle"
	exit 1
}
