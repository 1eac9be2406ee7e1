.PHONY: test run bench format soak
test:
	bash tools/test.sh
run:
	bash tools/run.sh
bench:
	bash tools/bench.sh
soak:
	bash tools/soak.sh
format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
