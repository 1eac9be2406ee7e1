.PHONY: test run bench dist format fuzz
test:
	bash tools/test.sh
run:
	bash tools/run.sh
dist:
	bash tools/dist.sh
bench:
	bash tools/bench.sh
format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
fuzz:
	FUZZ_SECONDS=$(or $(FUZZ_SECONDS),300) bash tools/fuzz.sh
