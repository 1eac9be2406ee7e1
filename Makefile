.PHONY: test run bench format fuzz
test:
	bash tools/test.sh
run:
	bash tools/run.sh
bench:
	bash tools/bench.sh
format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
fuzz:
	FUZZ_SECONDS=$(or $(FUZZ_SECONDS),300) bash tools/fuzz.sh
