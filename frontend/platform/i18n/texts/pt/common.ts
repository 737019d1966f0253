import type { common as english } from '../en/common';
import type { Translation } from '../translation';

export const common: Translation<typeof english> = {
  identity: {
    roleAdmin: 'Administrador',
    roleMember: 'Membro',
  },
  toasts: {
    areaLabel: 'Notificações',
    dismiss: 'Dispensar notificação',
  },
  desktopUpdate: {
    downloading: 'Baixando a atualização…',
    downloadingPercent: 'Baixando a atualização · {percent}%',
    installing: 'Instalando a atualização…',
    restarting: 'Reiniciando…',
    restartToFinish: 'Reinicie para concluir a atualização',
    updateTo: 'Atualizar para {version}',
    shortPercent: '{percent}%',
    shortUpdating: 'Atualizando',
    shortRestart: 'Reiniciar',
    shortUpdate: 'Atualizar',
    installFailed: 'Não foi possível instalar a atualização. Tente novamente.',
    restartFailed: 'Não foi possível reiniciar. Feche e abra o Quarlent de novo para concluir a atualização.',
  },
  organizationSwitch: {
    switching: 'Abrindo o projeto em {name}…',
    switched: 'Agora você está em {name}',
    failed: 'Não foi possível abrir o projeto em {name}',
    failedDescription: 'Você continua trabalhando na sua organização atual.',
    retry: 'Tentar novamente',
  },
  password: {
    placeholder: 'Sua senha',
    show: 'Mostrar senha',
    hide: 'Ocultar senha',
  },
  workspaceSplit: {
    resizeLabel: 'Redimensionar o painel',
    resizeTooltip: 'arraste para redimensionar',
    maximize: 'Maximizar o painel',
    restore: 'Restaurar o chat',
    hide: 'Ocultar o painel contextual',
    hideTooltip: 'Ocultar o painel',
  },
  chatCancellation: {
    failed: 'Não foi possível confirmar a interrupção',
    retry: 'Tente Parar novamente. O agente ainda pode estar em execução.',
    retryAction: 'Tentar novamente',
  },
};
