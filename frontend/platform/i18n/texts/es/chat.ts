import type { chat as english } from '../en/chat';
import type { Translation } from '../translation';
import { chatTools } from './chatTools';

export const chat: Translation<typeof english> = {
  activity: {
    retryAvailableIn: 'Vuelve a intentarlo en ~{wait}.',
    stoppedExternalEffects: 'Una acción externa que ya había empezado aún puede terminar.',
    indicator: {
      reconnecting: 'Reconectando…',
      preparing: 'Pensando…',
      working: 'Trabajando…',
    },
    workingFor: 'Trabajando durante',
    reasoningActive: 'Pensando ...',
    reasonedFor: 'Pensó durante',
    reasoning: 'Razonamiento',
    agentAction: '{count, plural, =1 {# acción del agente} other {# acciones del agente}}',
    stoppedNote: 'Detuviste esta ejecución. Se conserva la respuesta parcial.',
    continueFromHere: 'Continuar desde aquí',
    thinking: 'Pensando ...',
    actionStopped: 'Acción detenida',
    awaitingApproval: 'Esperando aprobación',
    actionFailedFile: 'No se pudo completar la acción sobre “{name}”.',
    actionFailedFiles: 'No se pudo completar la acción sobre {count, plural, one {# archivo} other {# archivos}}.',
    actionRunning: 'Ejecutando acción',
    actionCompleted: 'Acción completada',
    actionFailed: 'No se pudo completar la acción.',
    contactSupport: 'Contacta con soporte',
    reference: 'Referencia',
    reviewAndRetry: 'Revisa la solicitud e inténtalo de nuevo.',
    retry: 'Reintentar esta acción',
    approvalRisk: 'Riesgo: {level}',
    riskLevels: {
      low: 'bajo',
      moderate: 'moderado',
      high: 'alto',
    },
  },
  messageActions: {
    copy: 'Copiar',
    scrollToBottom: 'Ir al final',
  },
  session: {
    connectionLost: 'Se interrumpió la comunicación con el servidor. Es posible que el agente siga trabajando. Reintenta para comprobar su estado y volver a conectar.',
    modelServiceFailed: 'El servicio del modelo no pudo completar la respuesta. Inténtalo más tarde o elige otro modelo disponible.',
    runFailed: 'El agente se detuvo antes de completar tu solicitud. El servicio no indicó una causa concreta. Reintenta; si vuelve a ocurrir, informa del problema.',
    transcriptLoadFailed: 'No se pudieron cargar los mensajes de esta conversación',
    retry: 'Reintentar',
    executeApprovedPlan: 'Ejecutar el plan aprobado: {objective}',
  },
  composerControls: {
    message: 'Mensaje para el agente',
  },
  composer: {
    contentTooLong: 'Este mensaje supera los {max} caracteres. Acórtalo para enviarlo.',
  },
  toolResponse: {
    enabled: 'Activada',
    paused: 'En pausa',
    noItems: 'No se encontraron elementos.',
    showing: 'Mostrando {shown} de {total}.',
    truncated: 'La respuesta se acortó para mostrarla de forma segura.',
    resourceStatus: {
      read: 'Leído',
      partial: 'Parcial',
      pending: 'Pendiente',
      failed: 'Falló',
    },
  },
  consequences: {
    changeData: 'Esta acción puede cambiar datos del proyecto y desencadenar efectos posteriores.',
    changeState: 'Esta acción cambia el estado duradero del proyecto mostrado.',
    feedbackReport: 'Envía un informe de comentarios al equipo de Quarlent con el contexto de este chat. No cambia datos del proyecto.',
    privateMemory: 'Solo tus chats futuros pueden usar esta memoria.',
    sharedMemory: 'Las personas con acceso a este proyecto pueden usar esta memoria compartida.',
    forgetMemory: 'La memoria seleccionada se olvidará y el contexto activo se invalidará.',
  },
  tools: chatTools,
};
