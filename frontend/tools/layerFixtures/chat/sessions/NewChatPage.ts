// Allowed: a platform area and another subsystem through their entry points, statically and on demand.
import { apiRoute } from '../../platform/api';
import { LOGIN_PATH } from '../../identity/contracts';

export const NewChatPage = apiRoute(LOGIN_PATH);
export const loadIdentity = () => import('../../identity');
