// The settings the build compiles in.
export { BUILD_VERSION } from './buildSettings';
