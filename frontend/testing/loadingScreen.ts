// The loading screen's minimum, for tests that start the whole page (and load its modules afresh).
export { setMinimumBootLoadingForTesting } from '../identity/gates/bootLoading';
