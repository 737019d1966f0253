import type { sessions as english } from '../en/sessions';
import type { Translation } from '../translation';

export const sessions: Translation<typeof english> = {};
