import type { chat as english } from '../en/chat';
import type { Translation } from '../translation';
import { chatTools } from './chatTools';

export const chat: Translation<typeof english> = {
  activity: {
    retryAvailableIn: 'Riprova tra ~{wait}.',
    stoppedExternalEffects: "Un'azione esterna già avviata potrebbe ancora concludersi.",
    indicator: {
      reconnecting: 'Riconnessione…',
      preparing: 'Sto pensando…',
      working: 'Al lavoro…',
    },
    workingFor: 'Al lavoro da',
    reasoningActive: 'Sto pensando ...',
    reasonedFor: 'Ha pensato per',
    reasoning: 'Ragionamento',
    agentAction: '{count, plural, =1 {# azione dell’agente} other {# azioni dell’agente}}',
    stoppedNote: 'Hai interrotto questa esecuzione. La risposta parziale è conservata.',
    continueFromHere: 'Continua da qui',
    thinking: 'Sto pensando ...',
    actionStopped: 'Azione interrotta',
    awaitingApproval: 'In attesa di approvazione',
    actionFailedFile: 'Impossibile completare l’azione su “{name}”.',
    actionFailedFiles: 'Impossibile completare l’azione su {count, plural, one {# file} other {# file}}.',
    actionRunning: 'Azione in corso',
    actionCompleted: 'Azione completata',
    actionFailed: 'Impossibile completare l’azione.',
    contactSupport: 'Contatta l’assistenza',
    reference: 'Riferimento',
    reviewAndRetry: 'Controlla la richiesta e riprova.',
    retry: 'Riprova questa azione',
    approvalRisk: 'Rischio: {level}',
    riskLevels: {
      low: 'basso',
      moderate: 'moderato',
      high: 'alto',
    },
  },
  messageActions: {
    copy: 'Copia',
    scrollToBottom: 'Vai in fondo',
  },
  session: {
    connectionLost: "La comunicazione con il server si è interrotta. L'agente potrebbe essere ancora in esecuzione. Riprova per verificarne lo stato e riconnetterti.",
    modelServiceFailed: 'Il servizio del modello non ha potuto completare la risposta. Riprova più tardi o scegli un altro modello disponibile.',
    runFailed: "L'agente si è fermato prima di completare la richiesta. Il servizio non ha indicato una causa specifica. Riprova; se succede di nuovo, segnala il problema.",
    transcriptLoadFailed: 'Impossibile caricare i messaggi di questa conversazione',
    retry: 'Riprova',
    executeApprovedPlan: 'Esegui il piano approvato: {objective}',
  },
  composerControls: {
    message: "Messaggio per l'agente",
  },
  composer: {
    contentTooLong: 'Questo messaggio supera i {max} caratteri. Accorcialo per inviarlo.',
  },
  toolResponse: {
    enabled: 'Attiva',
    paused: 'In pausa',
    noItems: 'Nessun elemento trovato.',
    showing: 'Mostrati {shown} di {total}.',
    truncated: 'La risposta è stata accorciata per mostrarla in sicurezza.',
    resourceStatus: {
      read: 'Letto',
      partial: 'Parziale',
      pending: 'In attesa',
      failed: 'Non riuscito',
    },
  },
  consequences: {
    changeData: 'Questa azione può modificare i dati del progetto e avere effetti a valle.',
    changeState: 'Questa azione modifica in modo duraturo lo stato del progetto mostrato.',
    feedbackReport: 'Invia un feedback al team di Quarlent con il contesto di questa chat. Non modifica i dati del progetto.',
    privateMemory: 'Solo le tue chat future possono usare questa memoria.',
    sharedMemory: 'Le persone con accesso a questo progetto possono usare questa memoria condivisa.',
    forgetMemory: 'La memoria selezionata verrà dimenticata e il contesto attivo invalidato.',
  },
  tools: chatTools,
};
