import type { settings as english } from '../en/settings';
import type { Translation } from '../translation';

export const settings: Translation<typeof english> = {
  languageSaveFailed: 'Não foi possível alterar o idioma. Seu idioma anterior continua ativo.',
  notifications: {
    open: 'Abra o Quarlent para ver a resposta.',
    denied: 'Este dispositivo não permitiu notificações. O controle fica desativado até que a permissão do sistema seja concedida.',
    headings: {
      completed: 'Concluído',
      failed: 'Não foi possível concluir',
      decision: 'Precisa da sua decisão',
      scheduledFinished: 'Tarefa concluída',
      scheduledFailed: 'Tarefa interrompida',
    },
    bodies: {
      scheduledFinishedPlain: 'Uma tarefa agendada foi concluída',
      scheduledFailedPlain: 'Uma tarefa agendada não pôde ser concluída',
      scheduledDecisionPlain: 'Uma tarefa agendada precisa da sua decisão',
    },
    offer: {
      title: 'O agente ainda está trabalhando',
      body: 'Podemos avisar você quando ele terminar ou precisar de uma decisão.',
      enable: 'Ativar alertas',
      dismiss: 'Agora não',
    },
  },
};
