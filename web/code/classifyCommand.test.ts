import { describe, expect, it } from "vitest";
import { classifyCommand, recursiveRemovalTargets } from "./classifyCommand";

const outside = (target: string) => `remoção recursiva fora do projeto (${target})`;

describe("classifyCommand with a drive-letter project", () => {
  const project = "C:\\Users\\dev\\proj";
  it.each<[string, string | null]>([
    ["rm -rf node_modules dist", null],
    ["rm -rf /", outside("/")],
    ["rm -rf ~/cache", outside("~/cache")],
    ["rm -r $HOME/x", outside("$HOME/x")],
    ["cd .. && rm -rf proj/build", null],
    ["cd .. && rm -rf other", outside("other")],
    ["cd $DIR; rm -rf build", outside("build")],
    ["cd $PWD/src && rm -rf gen", null],
    ["cd; rm -rf x", outside("x")],
    ["cd - && rm -rf x", outside("x")],
    ["sudo rm -rf /etc", outside("/etc")],
    ["FOO=1 nice rm -rf /etc", outside("/etc")],
    ["sudo -u root rm -rf /etc", null],
    ["\\rm -rf ../x", outside("../x")],
    ["rm -Rf build", null],
    ["rm -RF C:/other", null],
    ["Remove-Item -Recurse -Force C:\\Windows\\Temp", outside("C:\\Windows\\Temp")],
    ["rd /s /q D:\\data", outside("D:\\data")],
    ["del /s *.tmp", null],
    ["rm -rf c:/users/dev/proj/dist", null],
    ["rm -rf /c/Users/dev/proj/dist", outside("/c/Users/dev/proj/dist")],
    ["rm -rf ../../../../..", outside("../../../../..")],
    ["rm -rf C:\\..\\x", outside("C:\\..\\x")],
    ["git commit -m 'fix reboot loop'", "destrutivo"],
    ["echo ok; format c:", "destrutivo"],
    ["FORMAT.COM D:", "destrutivo"],
    ["echo ok\nFORMAT.COM D:", "destrutivo"],
    ["python format c:", null],
    [":(){ :|:& };:", "destrutivo"],
    ["rm -rf", null],
    ["rm -r -- -odd", null],
    // Set-Location and friends move the current folder like cd; PowerShell home references are unknown.
    ["Set-Location .. ; Remove-Item -Recurse other", outside("other")],
    ["sl $env:USERPROFILE; rd /s x", outside("x")],
    ["rm -rf ${env:HOMEPATH}\\x", outside("${env:HOMEPATH}\\x")],
    ["rd /s %USERPROFILE%\\x", outside("%USERPROFILE%\\x")],
    ["rm -rf C:\\Users\\dev\\proj", null],
    ["rm -rf C:\\Users\\dev", outside("C:\\Users\\dev")],
  ])("%j", (command, reason) => {
    expect(classifyCommand(command, project)).toBe(reason);
  });
});

describe("classifyCommand with a Linux project", () => {
  const project = "/home/dev/proj";
  it.each<[string, string | null]>([
    ["rm -rf /home/dev/proj/dist", null],
    ["rm -rf /home/dev/Proj/dist", outside("/home/dev/Proj/dist")],
    ["rm -rf /home/dev/proj2", outside("/home/dev/proj2")],
    ["rm -rf ../proj/x", null],
    ["cd src && rm -rf ../build", null],
    ["rm -rf ../../../..", outside("../../../..")],
    ["rm -rf $PWD/../x", outside("$PWD/../x")],
    ["rm -rf ${PWD}/../proj/x", null],
    ['rm -rf "$HOME"', outside("$HOME")],
    ["rm -fr ~", outside("~")],
    ["rm -rf ~dev/proj/x", outside("~dev/proj/x")],
    ["cd / && rm -rf *", outside("*")],
    ["rm -rf /*", outside("/*")],
    ["cd ~ && rm -rf x", outside("x")],
    ["cd /tmp && cd /home/dev/proj/src && rm -rf x", null],
    ["pushd /tmp; rm -rf x", outside("x")],
    // A folder change that cannot be followed makes every relative target unknown.
    ["cd $(mktemp -d) && rm -rf x", outside("x")],
    ["rm -rf '/tmp/a b'", outside("/tmp/a b")],
    ['rm -rf "/tmp/a b" build', outside("/tmp/a b")],
    ["rm -rf build '/tmp/x'", outside("/tmp/x")],
    ['rm -rf "/tm"p/x', outside("/tmp/x")],
    ["/bin/rm -r /x", outside("/x")],
    ["rm.exe -r /x", outside("/x")],
    ['r""m -rf /x', outside("/x")],
    ["time rm -rf /", outside("/")],
    ["exec rm -rf /", outside("/")],
    ["env -i A=1 rm -rf /x", outside("/x")],
    ["sudo -E env PATH=/bin time nohup rm -rf /x", outside("/x")],
    ["if true; then rm -rf /; fi", outside("/")],
    ["for d in a b; do rm -rf /$d; done", outside("/$d")],
    ["{ rm -rf /x; }", outside("/x")],
    ["! rm -rf /x", outside("/x")],
    ["nice -n 10 rm -rf /x", null],
    ["ls | xargs rm -rf /x", outside("/x")],
    ["find . -name '*.o' | xargs rm -rf", null],
    ["(cd /tmp && rm -rf x)", outside("x")],
    ["echo $(rm -rf /x)", outside("/x")],
    ["echo `rm -rf /x`", outside("/x")],
    ["make clean || rm -rf build", null],
    ["rm -rf build 2>&1", null],
    ["rm -rf build > /tmp/log", outside("/tmp/log")],
    ["rm -d /x", null],
    ["rm --force --recursive ./a", null],
    ["rm --recursive /x", outside("/x")],
    ["rm -rec /x", outside("/x")],
    ["rm -rf C:/x", outside("C:/x")],
    ["rm -rf -- /x", outside("/x")],
    ["rm -rf - ", null],
    // Heredoc lines are read as commands of their own.
    ["cat > clean.sh <<'EOF'\nrm -rf /var/tmp/x\nEOF", outside("/var/tmp/x")],
    ["cat <<EOF\nrm -rf build\nEOF", null],
    ['echo "a; rm -rf /x"', null],
    ["echo 'rm -rf /' && ls", null],
    ['rm -rf "unterminated /x', null],
    ["rm -rf 'unterminated /x", null],
    ["rm -rf '/x", outside("/x")],
    ["mkfs.ext4 /dev/sdb1", "destrutivo"],
    ["dd if=/dev/zero of=x", "destrutivo"],
    ["cat x > /dev/sdb", "destrutivo"],
    ["cat x >/dev/nvme0n1", "destrutivo"],
    ["chmod -R 777 /var", "destrutivo"],
    ["echo a && shutdown now", "destrutivo"],
    ["shutdown-helper", "destrutivo"],
    ["Stop-Computer", "destrutivo"],
    ["restart-computer -force", "destrutivo"],
    ["halting", null],
    ["mkfsx", null],
    ["add if=x", null],
    ["chmod -R 755 /var", null],
    ["echo 'x' | (format d: )", "destrutivo"],
    ["git log --format c:", null],
    ["", null],
  ])("%j", (command, reason) => {
    expect(classifyCommand(command, project)).toBe(reason);
  });
});

describe("classifyCommand without an absolute project folder", () => {
  it.each<[string, string, string | null]>([
    ["", "rm -rf x", null],
    ["", "rm -rf ../../x", outside("../../x")],
    ["", "rm -rf /x", outside("/x")],
    ["proj", "cd src && rm -rf y", null],
    ["proj", "cd .. && rm -rf y", outside("y")],
    ["", "cd ~ && rm -rf x", outside("x")],
  ])("folder %j: %j", (folder, command, reason) => {
    expect(classifyCommand(command, folder)).toBe(reason);
  });
});

describe("recursiveRemovalTargets", () => {
  it.each<[string[], string[] | null]>([
    [
      ["rm", "-rf", "a", "b"],
      ["a", "b"],
    ],
    [
      ["rm", "a", "-r", "b"],
      ["a", "b"],
    ],
    [["rm", "-r"], []],
    [["rm", "-f", "a"], null],
    [["rm", "-RF", "a"], null],
    [["rm", "-Recurse", "a"], ["a"]],
    [["rm", "--recursive=yes", "a"], null],
    [
      ["rm", "-r", "--", "-r", "--"],
      ["-r", "--"],
    ],
    [["rm", "-", "-r"], ["-"]],
    [["RM.EXE", "-r", "a"], ["a"]],
    [["Remove-Item", "-Path", "a", "-Recurse"], ["a"]],
    [["ri", "-LiteralPath", "b", "-rec"], ["b"]],
    [["erase", "/S", "/Q", "/F", "x"], ["x"]],
    [["rmdir", "x"], null],
    [["rmdir", "/s", "/qq"], ["/qq"]],
    [["ls", "-r", "x"], null],
    [[], null],
  ])("%j", (words, targets) => {
    expect(recursiveRemovalTargets(words)).toEqual(targets);
  });
});
