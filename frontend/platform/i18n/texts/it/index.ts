import { auth } from './auth';
import { chat } from './chat';
import { chatTools } from './chatTools';
import { common } from './common';
import { connections } from './connections';
import { errors } from './errors';
import { members } from './members';
import { panels } from './panels';
import { projects } from './projects';
import { sessions } from './sessions';
import { settings } from './settings';
import { sidebar } from './sidebar';

export const it = { common, auth, chat, chatTools, settings, sessions, members, projects, sidebar, errors, connections, panels };
