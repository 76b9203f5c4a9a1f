// Starts `orvan lsp` for the Orvan Basic documents and connects it to the editor: the
// language client does the protocol, the server does the rest.
'use strict';
const vscode = require('vscode');
const { LanguageClient } = require('vscode-languageclient/node');

let client;

function activate(context) {
    const command = vscode.workspace.getConfiguration('orvan').get('command', 'orvan');
    const server = { command, args: ['lsp'] };
    client = new LanguageClient('orvan', 'Orvan Basic', { run: server, debug: server }, {
        documentSelector: [{ language: 'orvan' }],
    });
    context.subscriptions.push(client);
    client.start();
}

function deactivate() {
    return client ? client.stop() : undefined;
}

module.exports = { activate, deactivate };
