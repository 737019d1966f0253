import type { chat as english } from '../en/chat';
import type { Translation } from '../translation';

export const chat: Translation<typeof english> = {
  composer: {
    contentTooLong: 'Este mensaje supera los {max} caracteres. Acórtalo para enviarlo.',
  },
};
