.PHONY: test run bench dist format fuzz soak soak-busy e2e-repeat
test:
	bash tools/test.sh
run:
	@bash tools/run.sh
dist:
	bash tools/dist.sh
bench:
	bash tools/bench.sh
soak:
	bash tools/soak.sh
soak-busy:
	KIBBO_SOAK_BUSY_TABLE_MS=$(or $(SOAK_BUSY_MS),800) KIBBO_SOAK_BUSY_FRONT=1 bash tools/soak.sh
format:
	bash tools/format.sh
fuzz:
	FUZZ_SECONDS=$(or $(FUZZ_SECONDS),300) bash tools/fuzz.sh
e2e-repeat:
	bash tools/e2e_repeat.sh
