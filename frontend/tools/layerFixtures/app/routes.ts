// Allowed: the app composes the subsystems through their entry points.
import { NewChatPage } from '../chat';
import { SessionGate } from '../identity';

export const routes = [NewChatPage, SessionGate];
