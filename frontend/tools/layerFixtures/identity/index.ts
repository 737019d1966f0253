export { SessionGate } from './gates/SessionGate';
