.PHONY: test run bench format
test:
	bash tools/test.sh
run:
	bash tools/run.sh
bench:
	bash tools/bench.sh
format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')
