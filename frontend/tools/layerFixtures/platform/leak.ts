// Deliberate fault: the platform imports a subsystem.
import { SessionGate } from '../identity';

export const leaked = SessionGate;
