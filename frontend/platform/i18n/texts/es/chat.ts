import type { chat as english } from '../en/chat';
import type { Translation } from '../translation';

export const chat: Translation<typeof english> = {
  session: {
    executeApprovedPlan: 'Ejecutar el plan aprobado: {objective}',
  },
  composer: {
    contentTooLong: 'Este mensaje supera los {max} caracteres. Acórtalo para enviarlo.',
  },
};
