import type { common as english } from '../en/common';
import type { Translation } from '../translation';

export const common: Translation<typeof english> = {
  identity: {
    roleAdmin: 'Administrador',
    roleMember: 'Miembro',
  },
  toasts: {
    areaLabel: 'Notificaciones',
    dismiss: 'Descartar notificación',
  },
  desktopUpdate: {
    downloading: 'Descargando la actualización…',
    downloadingPercent: 'Descargando la actualización · {percent} %',
    installing: 'Instalando la actualización…',
    restarting: 'Reiniciando…',
    restartToFinish: 'Reinicia para terminar de actualizar',
    updateTo: 'Actualizar a {version}',
    shortPercent: '{percent} %',
    shortUpdating: 'Actualizando',
    shortRestart: 'Reiniciar',
    shortUpdate: 'Actualizar',
    installFailed: 'No se pudo instalar la actualización. Inténtalo de nuevo.',
    restartFailed: 'No se pudo reiniciar. Cierra Quarlent y vuelve a abrirlo para terminar de actualizar.',
  },
  organizationSwitch: {
    switching: 'Abriendo el proyecto en {name}…',
    switched: 'Ahora estás en {name}',
    failed: 'No se pudo abrir el proyecto en {name}',
    failedDescription: 'Sigues trabajando en tu organización actual.',
    retry: 'Reintentar',
  },
  password: {
    placeholder: 'Tu contraseña',
    show: 'Mostrar contraseña',
    hide: 'Ocultar contraseña',
  },
  workspaceSplit: {
    resizeLabel: 'Cambiar el tamaño del panel',
    resizeTooltip: 'arrastra para cambiar el tamaño',
    maximize: 'Maximizar el panel',
    restore: 'Restaurar el chat',
    hide: 'Ocultar el panel contextual',
    hideTooltip: 'Ocultar el panel',
  },
  chatCancellation: {
    failed: 'No se pudo confirmar la detención',
    retry: 'Vuelve a pulsar Detener. Es posible que el agente siga trabajando.',
    retryAction: 'Reintentar',
  },
};
