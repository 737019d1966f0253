import type { connections as english } from '../en/connections';
import type { Translation } from '../translation';

export const connections: Translation<typeof english> = {};
