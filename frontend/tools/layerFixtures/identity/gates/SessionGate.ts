export const SessionGate = 'SessionGate';
