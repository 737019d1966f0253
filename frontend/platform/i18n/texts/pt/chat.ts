import type { chat as english } from '../en/chat';
import type { Translation } from '../translation';

export const chat: Translation<typeof english> = {
  session: {
    executeApprovedPlan: 'Executar o plano aprovado: {objective}',
  },
  composer: {
    contentTooLong: 'Esta mensagem passa de {max} caracteres. Encurte-a para enviar.',
  },
};
