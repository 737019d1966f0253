import type { common as english } from '../en/common';
import type { Translation } from '../translation';

export const common: Translation<typeof english> = {
  toasts: {
    areaLabel: 'Notificações',
    dismiss: 'Dispensar notificação',
  },
  organizationSwitch: {
    switching: 'Abrindo o projeto em {name}…',
    switched: 'Agora você está em {name}',
    failed: 'Não foi possível abrir o projeto em {name}',
    failedDescription: 'Você continua trabalhando na sua organização atual.',
    retry: 'Tentar novamente',
  },
};
