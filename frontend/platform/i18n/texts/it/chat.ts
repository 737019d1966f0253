import type { chat as english } from '../en/chat';
import type { Translation } from '../translation';

export const chat: Translation<typeof english> = {
  session: {
    executeApprovedPlan: 'Esegui il piano approvato: {objective}',
  },
  composer: {
    contentTooLong: 'Questo messaggio supera i {max} caratteri. Accorcialo per inviarlo.',
  },
};
